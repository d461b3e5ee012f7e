# The PC's fonts are made at build time from the PC console fonts of the Debian package
# console-setup-linux (licence in /usr/share/doc/console-setup-linux/copyright and
# copyright.fonts.gz), by one generator for every glyph height.
include_guard(GLOBAL)

# A cross build (the web page) cannot run what it compiles: the generator is then built for the
# host by a project of its own in the build folder, at configure time.
if(CMAKE_CROSSCOMPILING)
  set(kv_host_tools ${CMAKE_BINARY_DIR}/host-tools)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CXXFLAGS --unset=LDFLAGS
            ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${kv_host_tools}
            -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE configured)
  if(configured EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${kv_host_tools} RESULT_VARIABLE built)
  endif()
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
    message(FATAL_ERROR "The font generator could not be built with the host's compiler")
  endif()
  add_executable(kv_font_generator IMPORTED GLOBAL)
  set_target_properties(kv_font_generator PROPERTIES IMPORTED_LOCATION
                                                     ${kv_host_tools}/kv_font_generator)
else()
  find_package(ZLIB REQUIRED)
  add_executable(kv_font_generator ${CMAKE_CURRENT_LIST_DIR}/font_generator.cpp)
  target_include_directories(kv_font_generator PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(kv_font_generator PRIVATE ZLIB::ZLIB)
endif()

# kv_font_table(TARGET library HEIGHT lines HEADER path NAMESPACE name COMMENT text FONTS font...)
# Makes the table kFont8x<lines> that the header declares, as font8x<lines>_table.cpp in the
# binary folder, from the fonts in the order they are searched, and builds it into the library.
function(kv_font_table)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;HEIGHT;HEADER;NAMESPACE;COMMENT" "FONTS")
  foreach(font ${arg_FONTS})
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "Console font ${font} is missing: install console-setup-linux")
    endif()
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/font8x${arg_HEIGHT}_table.cpp)
  add_custom_command(
    OUTPUT ${table}
    COMMAND kv_font_generator --height ${arg_HEIGHT} --header ${arg_HEADER}
            --namespace ${arg_NAMESPACE} ${table} ${arg_FONTS}
    DEPENDS kv_font_generator ${arg_FONTS}
    COMMENT ${arg_COMMENT}
    VERBATIM)
  target_sources(${arg_TARGET} PRIVATE ${table})
endfunction()
