# The 8 x 8 font of the graphics screen. Uni2-VGA8 gives nearly every glyph; the pointers, the
# triangles and the double frame lines (which Uni2 draws as single ones) come from FullGreek-VGA8,
# and the five characters no 8-line font holds from the 16-line Uni2-VGA16.
include(${CMAKE_CURRENT_LIST_DIR}/../tools/font_table.cmake)

set(KV_FONT8X8_SOURCES
    /usr/share/consolefonts/Uni2-VGA8.psf.gz
    /usr/share/consolefonts/FullGreek-VGA8.psf.gz
    /usr/share/consolefonts/Uni2-VGA16.psf.gz
    CACHE STRING "PSF1 console fonts of the graphics text, in the order they are searched")
kv_font_table(
  TARGET kv_pc
  HEIGHT 8
  HEADER platform/pc/font8x8.h
  NAMESPACE platform
  COMMENT "Making the 8 x 8 graphics font from the console fonts"
  FONTS ${KV_FONT8X8_SOURCES})
