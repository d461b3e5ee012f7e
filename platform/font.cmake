# The 8 x 8 font of the graphics screen, made at build time from the PC console fonts of the
# Debian package console-setup-linux (licence in /usr/share/doc/console-setup-linux/copyright
# and copyright.fonts.gz). Uni2-VGA8 gives nearly every glyph; the pointers come from
# FullGreek-VGA8 and the five characters no 8-line font holds from the 16-line Uni2-VGA16.
find_package(ZLIB REQUIRED)

set(KV_FONT8X8_SOURCES
    /usr/share/consolefonts/Uni2-VGA8.psf.gz
    /usr/share/consolefonts/FullGreek-VGA8.psf.gz
    /usr/share/consolefonts/Uni2-VGA16.psf.gz
    CACHE STRING "PSF1 console fonts of the graphics text, in the order they are searched")
foreach(font ${KV_FONT8X8_SOURCES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Console font ${font} is missing: install console-setup-linux")
  endif()
endforeach()

add_executable(kv_font8x8_generator ${CMAKE_CURRENT_SOURCE_DIR}/tools/font8x8_generator.cpp)
target_include_directories(kv_font8x8_generator PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kv_font8x8_generator PRIVATE ZLIB::ZLIB)

set(font8x8_table ${CMAKE_CURRENT_BINARY_DIR}/font8x8_table.cpp)
add_custom_command(
  OUTPUT ${font8x8_table}
  COMMAND kv_font8x8_generator ${font8x8_table} ${KV_FONT8X8_SOURCES}
  DEPENDS kv_font8x8_generator ${KV_FONT8X8_SOURCES}
  COMMENT "Making the 8 x 8 graphics font from the console fonts"
  VERBATIM)
target_sources(kv_platform PRIVATE ${font8x8_table})
