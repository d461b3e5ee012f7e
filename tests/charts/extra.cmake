# Pictures of both charts for a known day on VGA, CGA and Hercules, for looking at; not a test.
if(KV_BENCHMARKS)
  add_executable(kv_chart_pictures ${CMAKE_CURRENT_LIST_DIR}/pictures/chart_pictures.cpp)
  target_include_directories(kv_chart_pictures PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(kv_chart_pictures PRIVATE kv_simulator kv_headless)
endif()
