# The core's benchmark; not a test. Measure it in a Release build (build/bench).
find_package(benchmark REQUIRED)
add_executable(kv_core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
target_include_directories(kv_core_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_core_bench PRIVATE kv_core benchmark::benchmark)
