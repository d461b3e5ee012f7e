# The evaluation in the browser: evaluation_worker.js with its WebAssembly (the search worker,
# also loaded by evaluation.html for the class's ranking and reports), evaluation.html with its
# script, and evaluation_offline.html, which carries everything in one file and runs from
# file://. The web build has no solver: the best plans and their bounds come from the search.
set(kv_evaluation_web_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(kv_web_evaluation STATIC ${kv_evaluation_web_dir}/web_evaluation.cpp)
target_link_libraries(kv_web_evaluation PUBLIC kv_evaluation)

set(kv_evaluation_worker_options
    -lembind
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web,worker
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:--post-js ${kv_evaluation_web_dir}/evaluation_worker_messages.js")

function(kv_evaluation_module target)
  add_executable(${target} ${kv_evaluation_web_dir}/evaluation_bindings.cpp)
  target_link_libraries(${target} PRIVATE kv_web_evaluation)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS
                        ${kv_evaluation_web_dir}/evaluation_worker_messages.js)
  target_link_options(${target} PRIVATE ${kv_evaluation_worker_options} ${ARGN})
endfunction()

kv_evaluation_module(evaluation_worker)
# The same module with its WebAssembly inside, for the one-file page.
kv_evaluation_module(evaluation_worker_inline -sSINGLE_FILE=1)

set(kv_evaluation_page_sources ${kv_evaluation_web_dir}/evaluation.html
                               ${kv_evaluation_web_dir}/evaluation_page.js)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/evaluation.html ${CMAKE_BINARY_DIR}/evaluation_page.js
  COMMAND ${CMAKE_COMMAND} -E copy ${kv_evaluation_page_sources} ${CMAKE_BINARY_DIR}
  DEPENDS ${kv_evaluation_page_sources}
  VERBATIM)
add_custom_target(evaluation_page ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/evaluation.html ${CMAKE_BINARY_DIR}/evaluation_page.js
                          evaluation_worker)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/evaluation_offline.html
  COMMAND ${CMAKE_COMMAND} -DPAGE=${kv_evaluation_web_dir}/evaluation.html
          -DSCRIPT=${kv_evaluation_web_dir}/evaluation_page.js
          -DMODULE=$<TARGET_FILE_DIR:evaluation_worker_inline>/evaluation_worker_inline.js
          -DOUTPUT=${CMAKE_BINARY_DIR}/evaluation_offline.html -P
          ${kv_evaluation_web_dir}/one_file_page.cmake
  DEPENDS ${kv_evaluation_page_sources} ${kv_evaluation_web_dir}/one_file_page.cmake
          evaluation_worker_inline
  VERBATIM)
add_custom_target(evaluation_offline ALL DEPENDS ${CMAKE_BINARY_DIR}/evaluation_offline.html)
