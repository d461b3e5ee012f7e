# The benchmarks; not tests, and built only where Google Benchmark is installed. Measure them in
# a Release build: cmake --build build/bench --target benchmarks. Every benchmark's extra.cmake
# adds its program to the target benchmarks, whichever of them is read first.
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: the benchmarks are not built")
  return()
endif()
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
add_executable(kv_core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
target_include_directories(kv_core_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_core_bench PRIVATE kv_core benchmark::benchmark)
add_dependencies(benchmarks kv_core_bench)
