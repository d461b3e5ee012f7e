#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side: the day file reader for about
# KV_FUZZ_SECONDS (30), every other reader for a third of that. Exits non-zero when a target
# finds a crash or a sanitizer report; the log of each run is in build/fuzz/logs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
seconds="${KV_FUZZ_SECONDS:-30}"
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"${KV_JOBS:-$(nproc)}"
mkdir -p "$build/artifacts" "$build/logs" "$build/corpus/day"
"$build/kv_day_fuzz_seeds" "$build/corpus/day"

# run NAME SECONDS MAX_LEN: the target kv_NAME_fuzzer on its corpus and its committed seeds.
run() {
  local name="$1" time="$2" max_len="$3"
  local seeds="$root/tests/fuzz/seeds/$name"
  mkdir -p "$build/corpus/$name"
  "$build/kv_${name}_fuzzer" -max_total_time="$time" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
    "$build/corpus/$name" $([[ -d "$seeds" ]] && echo "$seeds") >"$build/logs/$name.log" 2>&1
}

names=(day key_decoder key_script launch_options printer_config printout)
pids=()
run day "$seconds" 7111 & pids+=($!)
for name in "${names[@]:1}"; do
  run "$name" $(((seconds + 2) / 3)) 8192 & pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz target ${names[$i]} failed:"
    tail -n 40 "$build/logs/${names[$i]}.log"
    failed=1
  fi
done
for name in "${names[@]}"; do
  printf '%-16s %s\n' "$name" "$(grep -E '^#[0-9]+.*DONE' "$build/logs/$name.log" | tail -n 1)"
done
exit "$failed"
