# The evaluation of a class's folder as a whole. The temporary folders of the tests report a
# failure through GoogleTest.
kv_benchmark(kv_evaluation_class_bench ${CMAKE_CURRENT_LIST_DIR}/class_bench.cpp kv_evaluation
             GTest::gtest)
