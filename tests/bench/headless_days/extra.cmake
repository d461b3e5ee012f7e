# Scripted headless days in one process, for measuring the memory; not a test.
if(KV_BENCHMARKS)
  add_executable(kv_headless_days ${CMAKE_CURRENT_LIST_DIR}/headless_days.cpp)
  target_include_directories(kv_headless_days PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(kv_headless_days PRIVATE kv_simulator kv_headless)
endif()
