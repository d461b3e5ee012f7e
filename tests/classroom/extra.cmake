# The classroom's tests, where the classroom is built: its protocol and store, and the tool
# that writes a round's records for the load benchmark and the page test.
kv_test_area(classroom kv_classroom WHEN KV_HAVE_CLASSROOM)
if(NOT KV_HAVE_CLASSROOM)
  return()
endif()

add_executable(kv_classroom_days ${CMAKE_CURRENT_LIST_DIR}/tool/round_days_tool.cpp)
target_include_directories(kv_classroom_days PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_classroom_days PRIVATE kv_core kv_pc)

# The pupils' and the teacher's pages in Chromium against the server (skipped where the web
# build or puppeteer-core is missing), and hostile requests against it.
find_program(KV_NODE node)
if(KV_NODE)
  add_test(NAME classroom_pages COMMAND ${KV_NODE} --test
                                        ${CMAKE_CURRENT_LIST_DIR}/classroom_page_test.mjs)
  add_test(NAME classroom_hostile COMMAND ${KV_NODE} --test
                                          ${CMAKE_CURRENT_LIST_DIR}/hostile_test.mjs)
  set_tests_properties(
    classroom_pages classroom_hostile PROPERTIES LABELS slow TIMEOUT 900 ENVIRONMENT
                                                 "KV_BUILD_DIR=${PROJECT_BINARY_DIR}")
endif()
