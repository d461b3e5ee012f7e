# The web pages of both programs, each also as one file with its WebAssembly inside that runs
# from file://: simulator.html and printer_setup.html with their .js and .wasm, and
# simulator_offline.html and printer_setup_offline.html.
set(kv_page_options
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -sMINIFY_HTML=0
    -lidbfs.js
    "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/page.html")

function(kv_web_page target program)
  set(name_script ${CMAKE_CURRENT_BINARY_DIR}/${program}_name.js)
  file(WRITE ${name_script} "Module.kvProgram = '${program}';\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS
                        "${CMAKE_CURRENT_LIST_DIR}/page.html;${CMAKE_CURRENT_LIST_DIR}/page.js")
  # The program's name first: the page reads it as it starts.
  target_link_options(
    ${target} PRIVATE ${kv_page_options} ${ARGN} "SHELL:--pre-js ${name_script}"
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/page.js")
endfunction()

kv_web_page(simulator simulator)
kv_web_page(printer_setup printer_setup)

add_executable(simulator_offline simulator_main.cpp)
target_link_libraries(simulator_offline PRIVATE kv_simulator kv_day_result kv_launcher)
kv_web_page(simulator_offline simulator -sSINGLE_FILE=1)

add_executable(printer_setup_offline printer_setup_main.cpp)
target_link_libraries(printer_setup_offline PRIVATE kv_setup kv_launcher)
kv_web_page(printer_setup_offline printer_setup -sSINGLE_FILE=1)
