// What the terminal window shows, as cells: the emulated text screen centred in the window, or
// the request for a larger window (the graphics page: chart_cells.h).
// Composing a frame is pure; the front end writes only the cells that differ from the frame on
// the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc/cell_look.h"
#include "platform/pc/front_end.h"
#include "platform/terminal/terminal_colors.h"

namespace platform::terminal {

// The smallest window in which a chart is still worth drawing.
inline constexpr int kMinGraphicsColumns = 40;
inline constexpr int kMinGraphicsRows = 15;

struct Cell {
  char32_t glyph = U' ';
  std::uint32_t foreground = kTextPalette[7];
  std::uint32_t background = kTextPalette[0];
  bool underline = false;
  bool operator==(const Cell&) const = default;
};

struct Frame {
  Frame() = default;
  Frame(int columnCount, int rowCount)
      : columns(columnCount),
        rows(rowCount),
        cells(static_cast<std::size_t>(columnCount * rowCount)) {}
  Cell& At(int column, int row) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Cell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }

  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;  // row by row
};

enum class CursorShape { kHidden, kUnderline, kBlock };

struct Cursor {
  CursorShape shape = CursorShape::kHidden;
  int column = 0;  // in the window
  int row = 0;
  bool operator==(const Cursor&) const = default;
};

// One character cell of the text screen, as LookOfCell has it; a character that is not shown
// is a blank, so that the terminal's own copy of the screen holds only what can be seen.
Cell TextCell(std::uint8_t character, std::uint8_t attribute, bool monochrome, bool blinkShown);

// The shape of the cursor from its scan lines: hidden when switched off or when the start line
// lies below the end line (16/0); a block when it covers three lines or more.
CursorShape CursorShapeOf(const TextScreenView& view);

bool TextScreenFits(const TextScreenView& view, int columns, int rows);

// The cells of the window that show the PC's screen.
struct ScreenArea {
  int column = 0;  // of the top-left cell
  int row = 0;
  int columns = 0;
  int rows = 0;
  bool operator==(const ScreenArea&) const = default;
};

// Where ComposeTextFrame puts the text screen.
ScreenArea TextScreenArea(const TextScreenView& view, int columns, int rows);

// The text screen centred in a window of columns x rows, which must fit it.
Frame ComposeTextFrame(const TextScreenView& view, int columns, int rows, bool blinkShown);
Cursor TextCursor(const TextScreenView& view, int columns, int rows);

// Puts the hint for the help ("F1: Hilfe") into the margin above the screen, flush with its
// right edge, or to the right of its top row; false when the margin has no room for it.
bool PutHelpHint(Frame& frame, const ScreenArea& screen, std::u32string_view text);

// Writes the speaker's indicator (SpeakerIndicator) in the window outside the screen's area,
// never over one of its cells: from the screen's left edge on the row below it, or where the
// window has no row to spare, right of the screen's last row. Cut to the room there is; false
// when there is none.
bool PutSpeakerIndicator(Frame& frame, const ScreenArea& screen, std::u32string_view text);

// The request for a window of at least neededColumns x neededRows, and how to end the program
// instead.
Frame ComposeTooSmallFrame(int columns, int rows, int neededColumns, int neededRows, bool utf8);

// Positions (indices into cells) where next differs from shown; all of them when the sizes
// differ.
std::vector<std::size_t> ChangedCells(const Frame& shown, const Frame& next);

}  // namespace platform::terminal
