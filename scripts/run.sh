#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the simulator in the directory it was
# called from (day files, drucker.kfg and LPT1.PRN live there). Arguments are passed to the
# simulator (for example H for Hercules, or --frontend=window). What the script does goes to
# standard error, so that standard output is the simulator's alone.
set -euo pipefail
here="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KV_JOBS:-$(nproc)}"
bash "$root/scripts/install-deps.sh" --run >&2
echo "Baue / building the programs (build/release) ..." >&2
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j"$jobs" >&2
cd "$here"
exec "$root/build/release/simulator" "$@"
