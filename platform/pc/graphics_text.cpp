/*
 * Finds the characters that can still be read by comparing each one's glyph, pixel by pixel, with
 * what the page holds now.
 */
#include "platform/pc/graphics_text.h"

#include "platform/pc/font8x8.h"

namespace platform {
namespace {

bool StillShown(const GraphicsView& view, const DrawnCharacter& drawn) {
  bool onPage = false;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if (!GlyphPixel(drawn.character, column, row)) continue;
      const std::int64_t x = drawn.x + column;
      const std::int64_t y = drawn.y + row;
      // Glyph pixels beyond the page don't count against a character, so one cut off at the edge
      // can still pass; one wholly outside leaves onPage false.
      if (x < 0 || y < 0 || x >= view.width || y >= view.height) continue;
      const std::size_t at = static_cast<std::size_t>(y * view.width + x);
      if (at >= view.pixels.size() || view.pixels[at] != drawn.color) return false;
      onPage = true;
    }
  }
  return onPage;
}

}  // namespace

bool GlyphPixel(std::uint8_t character, int column, int row) {
  // Column 0 is bit 7 of the row byte; column and row must be 0 to 7.
  return ((kFont8x8[character][static_cast<std::size_t>(row)] >> (7 - column)) & 1) != 0;
}

std::vector<DrawnCharacter> VisibleCharacters(const GraphicsView& view) {
  std::vector<DrawnCharacter> visible;
  for (const DrawnCharacter& drawn : view.characters) {
    if (StillShown(view, drawn)) visible.push_back(drawn);
  }
  return visible;
}

}  // namespace platform
