# The launcher's tests link the launcher and its front ends, which the platform tests do not.
file(GLOB launcher_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/launcher/*.cpp)
add_executable(kv_launcher_tests ${launcher_test_sources})
target_include_directories(kv_launcher_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_launcher_tests PRIVATE kv_launcher GTest::gtest GTest::gtest_main)
gtest_discover_tests(kv_launcher_tests DISCOVERY_TIMEOUT 60)
