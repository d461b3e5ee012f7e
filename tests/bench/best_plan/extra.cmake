# The best plan for one day.
kv_benchmark(kv_best_plan_bench ${CMAKE_CURRENT_LIST_DIR}/best_plan_bench.cpp kv_evaluation)
