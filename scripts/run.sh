#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the simulator. Arguments are passed
# to the simulator (for example H for Hercules, or --frontend=headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" >/dev/null
exec build/release/simulator "$@"
