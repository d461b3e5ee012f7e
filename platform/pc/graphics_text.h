// The text layer of a graphics page: which of the characters that the graphics services drew
// can still be seen. A front end that shows the page too coarsely to read its 8 x 8 glyphs
// writes these characters as characters instead.
#pragma once

#include <vector>

#include "platform/pc/front_end.h"

namespace platform {

// The characters of the view whose glyph pixels all still have the character's colour, and at
// least one of them lies on the page; in the order drawn.
std::vector<DrawnCharacter> VisibleCharacters(const GraphicsView& view);

// Whether the glyph of the character has a set pixel at (column, row) of its 8 x 8 cell.
bool GlyphPixel(std::uint8_t character, int column, int row);

}  // namespace platform
