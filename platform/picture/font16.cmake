# The 8 x 16 text font of the window. Uni2-VGA16 gives the Latin letters; FullGreek-VGA16 has the
# symbols, Greek letters and block elements that Uni2 lacks, and the double frame lines and
# triangles that Uni2 draws as single lines and arrows.
include(${CMAKE_CURRENT_LIST_DIR}/../tools/font_table.cmake)

set(KV_FONT8X16_SOURCES
    /usr/share/consolefonts/Uni2-VGA16.psf.gz
    /usr/share/consolefonts/FullGreek-VGA16.psf.gz
    CACHE STRING "16-line PSF1 console fonts of the window's text, in the order they are searched")
kv_font_table(
  TARGET kv_picture
  HEIGHT 16
  HEADER platform/picture/font8x16.h
  NAMESPACE platform::window
  COMMENT "Making the 8 x 16 window text font from the console fonts"
  FONTS ${KV_FONT8X16_SOURCES})
