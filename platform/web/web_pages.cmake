# The web pages of both programs, each also as one file with its WebAssembly inside that runs
# from file://: simulator.html and printer_setup.html with their .js and .wasm, and
# simulator_offline.html and printer_setup_offline.html.
# The package's icon inside the page, so that the one-file pages have it on file:// too.
file(READ ${PROJECT_SOURCE_DIR}/packaging/kalvanor.svg kv_icon)
string(REPLACE "%" "%25" kv_icon "${kv_icon}")
string(REPLACE "#" "%23" kv_icon "${kv_icon}")
string(REPLACE "\"" "%22" kv_icon "${kv_icon}")
string(REPLACE "'" "%27" kv_icon "${kv_icon}")
string(REPLACE "<" "%3C" kv_icon "${kv_icon}")
string(REPLACE ">" "%3E" kv_icon "${kv_icon}")
string(REPLACE "\n" " " kv_icon "${kv_icon}")
set(KV_ICON_URI "data:image/svg+xml,${kv_icon}")
set(kv_shell ${CMAKE_CURRENT_BINARY_DIR}/page.html)
configure_file(${CMAKE_CURRENT_LIST_DIR}/page.html ${kv_shell} @ONLY)

set(kv_page_options
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -sMINIFY_HTML=0
    "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/page_library.js"
    "SHELL:--shell-file ${kv_shell}")

function(kv_web_page target program)
  set(name_script ${CMAKE_CURRENT_BINARY_DIR}/${program}_name.js)
  file(WRITE ${name_script} "Module.kvProgram = '${program}';\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS
      "${kv_shell};${CMAKE_CURRENT_LIST_DIR}/page.js;${CMAKE_CURRENT_LIST_DIR}/page_library.js")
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
