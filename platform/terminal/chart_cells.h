// A chart (the graphics page) in character cells, for terminals that cannot show pictures. The
// page takes the place of the 80 x 25 text screen. Lines, boxes and hatching become Braille
// dots (2 x 4 per cell), sextants (2 x 3) or half blocks (1 x 2); the characters that the
// graphics services drew become real characters in their colours at the cells where they
// stand, so that labels and key hints can be read and copied.
#pragma once

#include <string>

#include "platform/pc/front_end.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_pictures.h"

namespace platform::terminal {

enum class ChartCells {
  kPixels,      // one pixel per cell: blanks in the pixel's colour
  kHalfBlocks,  // ▀ in the upper pixel's colour on the lower one's
  kSextants,    // U+1FB00 block: 2 x 3 dots
  kBraille,     // U+2800 block: 2 x 4 dots
};

// What the terminal can show: a valid choice of KALVANOR_TERMINAL_PICTURES ("blocks" for half
// blocks, "sextants", "braille") that the terminal's character set holds, otherwise Braille,
// except on the Linux console, whose font has no Braille, then half blocks, then pixels.
// canShow tells whether the locale can show a character.
ChartCells ChooseChartCells(const PictureEnvironment& environment,
                            const std::function<bool(char32_t)>& canShow);

// The character that shows the dots of a cell, bit (row * 2 + column) set for a lit dot (rows
// of two dots from the top; 4 rows for Braille, 3 for sextants).
char32_t BrailleCharacter(unsigned dots);
char32_t SextantCharacter(unsigned dots);

// The centred area of at most 80 x 25 cells of a window of columns x rows that the page takes.
ScreenArea GraphicsScreenArea(int columns, int rows);

// The page in its area (GraphicsScreenArea) of a window of columns x rows.
Frame ComposeGraphicsFrame(const GraphicsView& view, int columns, int rows, ChartCells cells);

}  // namespace platform::terminal
