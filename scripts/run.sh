#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the simulator in the directory it was
# called from (day files, drucker.kfg and LPT1.PRN live there). Arguments are passed to the
# simulator (for example H for Hercules, or --frontend=window).
set -euo pipefail
here="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" >/dev/null
cd "$here"
exec "$root/build/release/simulator" "$@"
