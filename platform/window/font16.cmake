# The 8 x 16 text font of the window, made at build time from the 16-line PC console fonts of the
# Debian package console-setup-linux (licence in /usr/share/doc/console-setup-linux/copyright
# and copyright.fonts.gz). Uni2-VGA16 gives the Latin letters; FullGreek-VGA16 has the symbols,
# Greek letters and block elements that Uni2 lacks.
find_package(ZLIB REQUIRED)

set(KV_FONT8X16_SOURCES
    /usr/share/consolefonts/Uni2-VGA16.psf.gz
    /usr/share/consolefonts/FullGreek-VGA16.psf.gz
    CACHE STRING "16-line PSF1 console fonts of the window's text, in the order they are searched")
foreach(font ${KV_FONT8X16_SOURCES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Console font ${font} is missing: install console-setup-linux")
  endif()
endforeach()

add_executable(kv_font8x16_generator ${CMAKE_CURRENT_LIST_DIR}/tools/font8x16_generator.cpp)
target_include_directories(kv_font8x16_generator PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_font8x16_generator PRIVATE ZLIB::ZLIB)

set(font8x16_table ${CMAKE_CURRENT_BINARY_DIR}/font8x16_table.cpp)
add_custom_command(
  OUTPUT ${font8x16_table}
  COMMAND kv_font8x16_generator ${font8x16_table} ${KV_FONT8X16_SOURCES}
  DEPENDS kv_font8x16_generator ${KV_FONT8X16_SOURCES}
  COMMENT "Making the 8 x 16 window text font from the console fonts"
  VERBATIM)
target_sources(kv_window PRIVATE ${font8x16_table})
