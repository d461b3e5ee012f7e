#!/usr/bin/env bash
# The whole test suite: installs what is missing and builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/test). Beside that build, at a lower priority, it compiles
# the programs and the benchmarks with clang for clang's warnings (build/clang-check, without
# optimisation, nothing run), builds the Debian package and checks it, builds the web pages and
# runs the fuzz targets; then it runs every test of build/test and the web pages' tests in
# Chromium, Firefox and WebKitGTK. Each part writes its log to build/logs; a part that fails
# shows its log, and the tests' summary comes last.
#   --quick  only the sanitizer build and the tests not labelled slow: the developer's loop.
# KV_JOBS limits the parallel jobs of each part (the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
bash scripts/install-deps.sh
jobs="${KV_JOBS:-$(nproc)}"
# The parts beside the sanitizer build share the processors it leaves.
side_jobs=$(((jobs + 2) / 3))
logs=build/logs
mkdir -p "$logs"
started=$SECONDS

names=()
pids=()
# Each part in a process group of its own, so that an interrupted run ends them all.
set -m
ctest_pid=
trap 'for pid in "${pids[@]}" $ctest_pid; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
trap 'exit 130' INT TERM
# part [--first] NAME COMMAND...: runs the command in the background, its output in
# build/logs/NAME.log; at a lower priority than the sanitizer build unless --first.
part() {
  local niceness=10
  if [ "$1" = --first ]; then
    niceness=0
    shift
  fi
  local name="$1"
  shift
  (
    renice -n "$niceness" -p "$BASHPID" >/dev/null
    "$@"
  ) >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
}

check_clang() {
  cmake -S . -B build/clang-check -DCMAKE_BUILD_TYPE=None -DKV_WERROR=ON -DKV_BENCHMARKS=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-g0
  cmake --build build/clang-check -j"$side_jobs" --target kv_compile_check
}

# The package takes the web pages along, so it is made once they are built; its programs are
# compiled before.
build_package() {
  KV_JOBS="$side_jobs" bash scripts/package.sh --build-only build/package
}
check_package() {
  KV_JOBS="$side_jobs" bash scripts/package.sh build/package
  bash tests/packaging/package_test.sh build/package
}

# The web pages' tests, compared with the native programs of the sanitizer build. Below 8
# processors the test files, like the engines in them, run one after another, else side by
# side. Each of their waits has a limit; should they hang beyond them all, they are ended after
# KV_WEB_TIME_SCALE (10) times four minutes: on two processors beside the other tests they take
# about two.
test_web_pages() {
  local files=1 limit=$((${KV_WEB_TIME_SCALE:-10} * 240)) status=0
  [ "$jobs" -lt 8 ] || files=2
  timeout --foreground --kill-after=30 "$limit" env KV_NATIVE_DIR=build/test KV_JOBS="$jobs" \
    node --test --test-concurrency="$files" tests/web/*_test.mjs || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "Seitentests / page tests: not ended after $limit s, stopped (see the tests above)"
  fi
  return "$status"
}

# A machine without Emscripten, Chromium or puppeteer-core skips the web pages, except in CI.
web_pages=false
if command -v emcc >/dev/null && command -v chromium >/dev/null &&
  [ -d tests/web/node_modules/puppeteer-core ]; then
  web_pages=true
elif [ "${CI:-}" = true ]; then
  echo "Web-Seiten / web pages: no emcc, chromium or tests/web/node_modules in CI" >&2
  exit 1
fi

if ! $quick; then
  echo "Nebenher / alongside the build (logs in $logs): clang's warnings, the Debian package," \
    "the fuzz run${web_pages:+ and the web pages}"
  # The web pages first and at full priority: their build and then their tests take longest.
  if $web_pages; then part --first web-build env KV_JOBS="$side_jobs" bash scripts/build-web.sh; fi
  part package-build build_package
  part clang-check check_clang
  part fuzz env KV_JOBS="$side_jobs" bash tests/fuzz/run.sh
fi

echo "Baue / building the tests with sanitizers (build/test) ..."
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_WERROR=ON \
  >"$logs/test-configure.log" || { cat "$logs/test-configure.log"; exit 1; }
cmake --build build/test -j"$jobs"

if $quick; then
  echo "Tests / the tests not labelled slow ..."
  ctest --test-dir build/test --output-on-failure -j"$jobs" -LE slow
  echo "Schnelllauf / quick run: $((SECONDS - started)) s"
  exit 0
fi

echo "Tests / running the tests (build/logs/ctest.log) ..."
ctest --test-dir build/test --output-on-failure -j"$jobs" >"$logs/ctest.log" 2>&1 &
ctest_pid=$!

failed=0
report() {
  local name="$1" pid="$2"
  if wait "$pid"; then
    echo "ok      $name ($((SECONDS - started)) s): $(tail -n 1 "$logs/$name.log")"
  else
    echo "FAILED  $name: the end of $logs/$name.log:"
    tail -n 60 "$logs/$name.log"
    failed=1
  fi
}
i=0
while [ "$i" -lt "${#names[@]}" ]; do
  report "${names[$i]}" "${pids[$i]}"
  # At full priority: they take longest.
  if [ "${names[$i]}" = web-build ] && [ "$failed" -eq 0 ]; then
    part --first web-test test_web_pages
  fi
  # After the web pages, which come first.
  if [ "${names[$i]}" = package-build ] && [ "$failed" -eq 0 ]; then part package check_package; fi
  i=$((i + 1))
done
if wait "$ctest_pid"; then ctest_failed=0; else ctest_failed=1; fi
echo "Testlauf / whole run: $((SECONDS - started)) s"
[ "$failed" -eq 0 ] || echo "FAILED: a part beside the tests failed (see above)"
# The tests' summary last; all of the log when a test failed.
if [ "$ctest_failed" -eq 0 ]; then
  sed -n '/tests passed/,$p' "$logs/ctest.log"
else
  cat "$logs/ctest.log"
fi
[ "$failed" -eq 0 ] && [ "$ctest_failed" -eq 0 ]
