# One hard copy of the demand chart with its pictures, and a scripted day with and without
# screen dumps, in the headless front end.
kv_benchmark(kv_hard_copy_bench ${CMAKE_CURRENT_LIST_DIR}/hard_copy_bench.cpp kv_simulator
             kv_headless kv_printout)
