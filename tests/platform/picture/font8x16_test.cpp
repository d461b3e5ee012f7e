/*
 * Checks the 8x16 font by properties its shapes must have rather than by whole pictures, so that
 * single glyphs can be redrawn without touching the test. A glyph is a list of row bytes with one
 * bit per pixel.
 */
#include "platform/picture/font8x16.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/font_look_alikes.h"

namespace platform::window {
namespace {

TEST(Font8x16, HoldsTheCodePage437Shapes) {
  Glyph8x16 singleLine;
  // 0x18 sets the two middle pixels in every row, so the line joins up between cells stacked on
  // each other.
  singleLine.fill(0x18);
  EXPECT_EQ(kFont8x16[0xB3], singleLine);
  // Two strokes from top to bottom, with a gap between them.
  const Glyph8x16& doubleLine = kFont8x16[0xBA];
  EXPECT_TRUE(std::all_of(doubleLine.begin(), doubleLine.end(),
                          [&](std::uint8_t row) { return row == doubleLine[0]; }));
  EXPECT_EQ(doubleLine[0] & 0x81, 0);
  for (const auto& [own, lookAlike] : kvtest::kLookAlikes) {
    EXPECT_NE(kFont8x16[own], kFont8x16[lookAlike]) << own;
  }
  // Codes 0, 32 and 255 are left out, as they may be blank.
  for (int code = 1; code < 255; ++code) {
    if (code == 0x20) continue;
    const Glyph8x16& g = kFont8x16[static_cast<std::size_t>(code)];
    EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t row) { return row != 0; }))
        << "character " << code;
  }
  EXPECT_NE(kFont8x16[0x84], kFont8x16['a']);  // "ä" has its dots
}

}  // namespace
}  // namespace platform::window
