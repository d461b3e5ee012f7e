# The evaluation of a class's folder as a whole; not a test, and built only where Google
# Benchmark is installed. Measure it in a Release build (build/bench, target benchmarks).
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  return()
endif()
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
add_executable(kv_evaluation_class_bench ${CMAKE_CURRENT_LIST_DIR}/class_bench.cpp)
target_include_directories(kv_evaluation_class_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The temporary folders of the tests report a failure through GoogleTest.
target_link_libraries(kv_evaluation_class_bench PRIVATE kv_evaluation benchmark::benchmark
                                                        GTest::gtest)
add_dependencies(benchmarks kv_evaluation_class_bench)
