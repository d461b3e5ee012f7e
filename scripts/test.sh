#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, builds
# the Release configuration with GCC and with clang, builds and checks the Debian package, and
# runs a short run of the fuzz target and the whole test suite. Warnings are errors in the test
# builds. KV_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${KV_JOBS:-$(nproc)}"
export KV_JOBS="$jobs"
echo "Baue / building the tests with sanitizers (build/test) ..."
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_WERROR=ON
cmake --build build/test -j"$jobs"
# The optimiser warns about other things than the debug build, and clang about other things
# than GCC: both compile the Release configuration with the tests.
echo "Baue / building the release configuration with the tests (build/release-check) ..."
cmake -S . -B build/release-check -DCMAKE_BUILD_TYPE=Release -DKV_WERROR=ON
cmake --build build/release-check -j"$jobs"
echo "Baue / building the release configuration with clang (build/clang-check) ..."
cmake -S . -B build/clang-check -DCMAKE_BUILD_TYPE=Release -DKV_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/clang-check -j"$jobs"
# The web pages in Chromium, before the fuzz run, so that the test summary is the last thing
# the command prints. A machine without Emscripten, Chromium or puppeteer-core skips them.
if command -v emcc >/dev/null && command -v chromium >/dev/null &&
  [ -d tests/web/node_modules/puppeteer-core ]; then
  echo "Web-Seiten / building the web pages and testing them in Chromium (build/web-test.log) ..."
  bash scripts/build-web.sh >build/web-test.log 2>&1 || { cat build/web-test.log; exit 1; }
  KV_NATIVE_DIR=build/release-check node --test tests/web/page_test.mjs >>build/web-test.log 2>&1 ||
    { cat build/web-test.log; exit 1; }
  tail -n 8 build/web-test.log
elif [ "${CI:-}" = true ]; then
  echo "Web-Seiten / web pages: no emcc, chromium or tests/web/node_modules in CI" >&2
  exit 1
else
  echo "Web-Seiten / web pages: no emcc, chromium or tests/web/node_modules; not tested"
fi
echo "Paket / building and checking the Debian package (build/package) ..."
bash scripts/package.sh build/package
bash tests/packaging/package_test.sh build/package
# The fuzz run last before the tests.
echo "Fuzz-Lauf / fuzz run of the readers (${KV_FUZZ_SECONDS:-30} s, build/fuzz-run.log) ..."
bash tests/fuzz/run.sh >build/fuzz-run.log 2>&1 || { cat build/fuzz-run.log; exit 1; }
tail -n 6 build/fuzz-run.log
echo "Tests / running the tests ..."
ctest --test-dir build/test --output-on-failure -j"$jobs"
