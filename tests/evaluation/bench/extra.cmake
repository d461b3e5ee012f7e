# The evaluation of a class's folder as a whole; not a test. Measure it in a Release build
# (build/bench).
find_package(benchmark REQUIRED)
add_executable(kv_evaluation_class_bench ${CMAKE_CURRENT_LIST_DIR}/class_bench.cpp)
target_include_directories(kv_evaluation_class_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The temporary folders of the tests report a failure through GoogleTest.
target_link_libraries(kv_evaluation_class_bench PRIVATE kv_evaluation benchmark::benchmark GTest::gtest)
