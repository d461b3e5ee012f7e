#!/usr/bin/env bash
# Builds the fuzz target of the day record with clang and runs it for about 30 seconds
# (KV_FUZZ_SECONDS); exits non-zero when it finds a crash or a sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j"${KV_JOBS:-$(nproc)}"
mkdir -p "$build/corpus" "$build/artifacts"
"$build/kv_day_fuzz_seeds" "$build/corpus"
"$build/kv_day_fuzzer" -max_total_time="${KV_FUZZ_SECONDS:-30}" -max_len=7111 -timeout=10 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$build/corpus"
