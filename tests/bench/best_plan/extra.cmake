# The best plan for one day; not a test. Measure it in a Release build.
find_package(benchmark REQUIRED)
add_executable(kv_best_plan_bench ${CMAKE_CURRENT_LIST_DIR}/best_plan_bench.cpp)
target_include_directories(kv_best_plan_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_best_plan_bench PRIVATE kv_evaluation benchmark::benchmark)
