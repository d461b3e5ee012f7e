/*
 * Builds a whole window of cells from the PC's text screen, or a notice that the window is too
 * small, and finds the cells that need drawing again. TextScreenArea holds the shared geometry:
 * ComposeTextFrame and TextCursor both take their offset from it, so the cursor stays on its
 * character. The speaker's indicator and the help hint are laid around such an area once the frame
 * is composed. ChangedCells then compares two finished frames.
 */
#include "platform/terminal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/cp437.h"
#include "platform/pc/cell_look.h"

namespace platform::terminal {
namespace {

// The indicator in bright yellow on black, the colours of a warning on the PC's screen.
constexpr std::uint32_t kIndicatorColour = kTextPalette[14];

// Widens byte by byte, so it suits only ASCII such as the digits of a number; a UTF-8 sequence
// would fall apart into several glyphs.
std::u32string Ascii(const std::string& text) {
  return {text.begin(), text.end()};
}

// Clips each character by itself, so the start may lie outside the window. Only the glyph is set;
// the cell keeps its colours.
void PutText(Frame& frame, int column, int row, const std::u32string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = column + static_cast<int>(i);
    if (x >= 0 && x < frame.columns && row >= 0 && row < frame.rows)
      frame.At(x, row).glyph = text[i];
  }
}

}  // namespace

Cell TextCell(std::uint8_t character, std::uint8_t attribute, bool monochrome, bool blinkShown) {
  const CellLook look = LookOfCell(attribute, monochrome, blinkShown);
  Cell cell;
  cell.glyph = look.glyphShown && character != 0 ? kCp437[character] : U' ';
  cell.background = kTextPalette[static_cast<std::size_t>(look.background)];
  // A hidden glyph takes the background as its foreground, so that cells differing only in a
  // colour nobody sees compare equal in ChangedCells.
  cell.foreground =
      look.glyphShown ? kTextPalette[static_cast<std::size_t>(look.foreground)] : cell.background;
  cell.underline = look.underline;
  return cell;
}

CursorShape CursorShapeOf(const TextScreenView& view) {
  const int start = view.cursorStart;
  const int end = view.cursorEnd;
  if (!view.cursorVisible || (start & 0x20) != 0 || start > end) return CursorShape::kHidden;
  // Both end lines count: 6 to 7 is two lines, an underline; 5 to 7 is three, a block.
  return end - start + 1 >= 3 ? CursorShape::kBlock : CursorShape::kUnderline;
}

bool TextScreenFits(const TextScreenView& view, int columns, int rows) {
  return columns >= view.columns && rows >= kTextRows;
}

ScreenArea TextScreenArea(const TextScreenView& view, int columns, int rows) {
  // An odd spare column goes to the right: 80 columns in a window of 85 start at column 2.
  return {(columns - view.columns) / 2, (rows - kTextRows) / 2, view.columns, kTextRows};
}

namespace {

// The text in the indicators' colour from (column, row) on, which the caller has checked.
void PutIndicatorText(Frame& frame, int column, int row, std::u32string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Cell& cell = frame.At(column + static_cast<int>(i), row);
    // Resetting the cell first clears any underline and background left from what stood there.
    cell = Cell{};
    cell.glyph = text[i];
    cell.foreground = kIndicatorColour;
  }
}

}  // namespace

bool PutSpeakerIndicator(Frame& frame, const ScreenArea& screen, std::u32string_view text) {
  if (text.empty()) return false;
  const int below = screen.row + screen.rows;
  const int rightOfScreen = screen.column + screen.columns;
  int column = 0;
  int row = 0;
  int room = 0;
  if (below >= 0 && below < frame.rows) {
    column = std::max(screen.column, 0);
    row = below;
    room = frame.columns - column;
  } else {
    // One blank between the screen and the indicator.
    column = rightOfScreen + 1;
    // No row is free below, so the text goes beside the last row of the screen.
    row = below - 1;
    room = frame.columns - column;
  }
  // Must come before the cast below: a negative room would turn into a huge length, and the text
  // would not be cut.
  if (room <= 0 || row < 0 || row >= frame.rows) return false;
  PutIndicatorText(frame, column, row, text.substr(0, static_cast<std::size_t>(room)));
  return true;
}

bool PutHelpHint(Frame& frame, const ScreenArea& screen, std::u32string_view text) {
  const int length = static_cast<int>(text.size());
  int column = screen.column + screen.columns - length;
  int row = screen.row - 1;
  // Taken when no row is free above the screen, or when the text is longer than the space up to
  // the screen's right edge.
  if (row < 0 || column < 0) {
    // One blank between the screen and the hint.
    column = screen.column + screen.columns + 1;
    row = std::max(screen.row, 0);
  }
  // The hint is written whole or not at all. Beside a screen of 80 columns at column 10 it starts
  // at 91, so a window of 100 columns has room for just nine characters.
  if (row >= frame.rows || column < 0 || column + length > frame.columns) return false;
  PutIndicatorText(frame, column, row, text);
  return true;
}

Frame ComposeTextFrame(const TextScreenView& view, int columns, int rows, bool blinkShown) {
  Frame frame(columns, rows);
  const ScreenArea area = TextScreenArea(view, columns, rows);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      // Each cell is two bytes, character then attribute: column 5 of row 1 on an 80-column screen
      // starts at byte 170.
      const std::size_t at = static_cast<std::size_t>(row * view.columns + column) * 2;
      const int x = area.column + column;
      const int y = area.row + row;
      // Cells missing from a short buffer or lying outside the window are skipped, and the frame
      // keeps its blanks there.
      if (at + 1 >= view.cells.size() || x < 0 || x >= columns || y < 0 || y >= rows) continue;
      frame.At(x, y) = TextCell(view.cells[at], view.cells[at + 1], view.monochrome, blinkShown);
    }
  }
  return frame;
}

Cursor TextCursor(const TextScreenView& view, int columns, int rows) {
  const CursorShape shape = CursorShapeOf(view);
  const bool onScreen = view.cursorColumn >= 0 && view.cursorColumn < view.columns &&
                        view.cursorRow >= 0 && view.cursorRow < kTextRows;
  // A cursor placed outside the page is hidden, as its offset position could fall in the margin.
  if (shape == CursorShape::kHidden || !onScreen) return {};
  const ScreenArea area = TextScreenArea(view, columns, rows);
  return {shape, area.column + view.cursorColumn, area.row + view.cursorRow};
}

Frame ComposeTooSmallFrame(int columns, int rows, int neededColumns, int neededRows, bool utf8) {
  Frame frame(columns, rows);
  const std::u32string times = utf8 ? U" × " : U" x ";
  const std::u32string lines[] = {
      U"Das Fenster ist zu klein: " + Ascii(std::to_string(columns)) + times +
          Ascii(std::to_string(rows)) + U" Zeichen.",
      U"Bitte auf mindestens " + Ascii(std::to_string(neededColumns)) + times +
          Ascii(std::to_string(neededRows)) + (utf8 ? U" vergrößern." : U" vergroessern."),
      U"Strg+C oder q beendet das Programm.",
  };
  // Lines longer than the window are wrapped.
  std::vector<std::u32string> wrapped;
  for (const std::u32string& line : lines) {
    // At least 1, since with a width of 0 the loop below would never advance.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    for (std::size_t at = 0; at < line.size(); at += width)
      wrapped.push_back(line.substr(at, width));
  }
  // May be negative: 8 wrapped lines in 4 rows start at -2, and PutText drops two lines at either
  // end.
  const int top = (rows - static_cast<int>(wrapped.size())) / 2;
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    const int left = (columns - static_cast<int>(wrapped[i].size())) / 2;
    PutText(frame, left, top + static_cast<int>(i), wrapped[i]);
  }
  return frame;
}

std::vector<std::size_t> ChangedCells(const Frame& shown, const Frame& next) {
  std::vector<std::size_t> changed;
  const bool sameSize = shown.columns == next.columns && shown.rows == next.rows;
  for (std::size_t i = 0; i < next.cells.size(); ++i) {
    // The size test comes first, so shown.cells is not indexed when it may be shorter. The front
    // end relies on this too: it sets its shown frame to an empty one to have everything drawn
    // again.
    if (!sameSize || shown.cells[i] != next.cells[i]) changed.push_back(i);
  }
  return changed;
}

}  // namespace platform::terminal
