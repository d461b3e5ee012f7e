#!/usr/bin/env bash
# Builds the web pages of both programs with Emscripten into build/web/: index.html (the
# simulator), printer_setup.html, and simulator_offline.html and printer_setup_offline.html,
# which carry everything in one file and run from file://.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${KV_JOBS:-$(nproc)}"
# Debian's Emscripten runs its tools with the system's Node.js and its modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF
cmake --build build/web-build -j"$jobs" --target simulator printer_setup simulator_offline \
  printer_setup_offline evaluation_page evaluation_offline
mkdir -p build/web
cp build/web-build/simulator.html build/web/index.html
cp build/web-build/simulator.js build/web-build/simulator.wasm build/web/
cp build/web-build/printer_setup.html build/web-build/printer_setup.js \
  build/web-build/printer_setup.wasm build/web/
cp build/web-build/simulator_offline.html build/web-build/printer_setup_offline.html build/web/
cp build/web-build/evaluation.html build/web-build/evaluation_page.js \
  build/web-build/evaluation_worker.js build/web-build/evaluation_worker.wasm \
  build/web-build/evaluation_offline.html build/web/
# Installable and offline over HTTP(S): the manifest, its icon and the service worker.
cp platform/web/manifest.webmanifest platform/web/service_worker.js packaging/kalvanor.svg \
  build/web/
echo "Web pages in build/web: index.html, printer_setup.html (serve the folder over http) and" \
  "simulator_offline.html, printer_setup_offline.html (open from the file system)"
