# The core's day and the day record.
kv_benchmark(kv_core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp kv_core)
