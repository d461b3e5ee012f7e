# The window tests build SDL key events and push events to the front end, so they use SDL too.
if(TARGET kv_window_tests)
  find_package(SDL2 REQUIRED)
  target_link_libraries(kv_window_tests PRIVATE SDL2::SDL2)
endif()
