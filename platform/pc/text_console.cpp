/*
 * Keeps a text screen as character and attribute bytes in memory_, together with the window,
 * cursor and colour that all output shares. Callers count columns and rows from 1; inside they
 * count from 0 and, even within a window, from the screen's corner. Strings and numbers go through
 * Write for one character, which stores the cell and moves the cursor, and NextRow scrolls the
 * window at its bottom row. View shows the same memory to the front ends.
 */
#include "platform/pc/text_console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr std::uint8_t kNormalAttr = 0x07;  // light grey on black, the PC's start-up colours
constexpr std::uint8_t kBlank = ' ';
constexpr int kHiddenCursorLine = 16;

// The digits of a real with a fixed number of decimals, halves rounded away from zero.
std::string FormatReal(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 15);
  const double scale = std::pow(10.0, decimals);
  double rounded = value;
  // Near 9.0e15 a double has no room left for a fraction, so larger values, infinities and NaN are
  // printed unrounded. Below that, 2.5 with 0 decimals becomes 3.
  if (std::isfinite(value) && std::fabs(value) * scale < 9.0e15) {
    // round() on the scaled value rounds halves away from zero; printf alone would round them
    // to even. Adding 0.0 turns a negative zero into zero, so -0.4 prints as "0".
    rounded = std::round(value * scale) / scale + 0.0;
  }
  // Enough for the largest double: 309 digits, a sign, the point, 15 decimals and the final zero.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

}  // namespace

// Both callbacks are called without a test, so they must not be empty.
EmulatedTextConsole::EmulatedTextConsole(Adapter adapter, std::function<void()> bell,
                                         std::function<void()> leavingGraphics)
    : monochrome_(AdapterIsMonochrome(adapter)),
      bell_(std::move(bell)),
      leavingGraphics_(std::move(leavingGraphics)),
      cursorStart_(monochrome_ ? 11 : 6),
      cursorEnd_(monochrome_ ? 12 : 7) {
  // TextMode would call leavingGraphics_, which has no place in the start-up.
  SetMode(3);
}

// Any other mode number is ignored, and leavingGraphics_ is not called for it.
void EmulatedTextConsole::TextMode(int mode) {
  if (mode < 0 || mode > 3) return;
  leavingGraphics_();
  SetMode(mode);
}

void EmulatedTextConsole::SetMode(int mode) {
  mode_ = mode;
  // The monochrome adapters have no 40-column mode.
  columns_ = (mode <= 1 && !monochrome_) ? 40 : kTextColumns;
  attr_ = kNormalAttr;
  // Clears all of the memory, also the part that a 40-column screen does not show. The cursor
  // shape is kept.
  for (std::size_t i = 0; i < memory_.size(); i += 2) {
    memory_[i] = kBlank;
    memory_[i + 1] = kNormalAttr;
  }
  left_ = 0;
  top_ = 0;
  right_ = columns_ - 1;
  bottom_ = kTextRows - 1;
  cursorColumn_ = 0;
  cursorRow_ = 0;
}

void EmulatedTextConsole::Window(int x1, int y1, int x2, int y2) {
  // A window that does not fit is ignored as a whole, so the old window and cursor stay.
  if (x1 < 1 || y1 < 1 || x2 > columns_ || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  left_ = x1 - 1;
  top_ = y1 - 1;
  right_ = x2 - 1;
  bottom_ = y2 - 1;
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void EmulatedTextConsole::ClearWindow() {
  // The blanks take the current attribute, so clearing also paints the background colour.
  for (int row = top_; row <= bottom_; ++row) FillRow(row, left_, right_);
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void EmulatedTextConsole::ClearToEndOfRow() {
  FillRow(cursorRow_, cursorColumn_, right_);
}

void EmulatedTextConsole::GotoXY(int column, int row) {
  // The position is relative to the window: with left_ at 10, column 5 becomes 10 + 5 - 1 = 14.
  if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
  cursorColumn_ = left_ + column - 1;
  cursorRow_ = top_ + row - 1;
}

void EmulatedTextConsole::TextColor(int color) {
  // Bit 4 of the colour moves to bit 7, and the background bits stay: attribute 0x17 with colour
  // 20 gives 0x94.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (color & 0x0F) | ((color & 0x10) ? 0x80 : 0));
}

void EmulatedTextConsole::TextBackground(int color) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void EmulatedTextConsole::Write(char ch) {
  switch (static_cast<std::uint8_t>(ch)) {
    case 7:
      bell_();
      return;
    case 8:
      // Moves back without erasing, and stops at the window's left edge.
      if (cursorColumn_ > left_) --cursorColumn_;
      return;
    case 10:
      // A line feed keeps the column; only character 13 returns to the left edge.
      NextRow();
      return;
    case 13:
      cursorColumn_ = left_;
      return;
    default:
      break;
  }
  PutCell(cursorColumn_, cursorRow_, static_cast<std::uint8_t>(ch));
  if (cursorColumn_ < right_) {
    ++cursorColumn_;
  } else {
    // The wrap comes at once, not with the next character, so writing the window's bottom right
    // cell scrolls it.
    cursorColumn_ = left_;
    NextRow();
  }
}

void EmulatedTextConsole::Write(std::string_view cp437) {
  for (char ch : cp437) Write(ch);
}

void EmulatedTextConsole::WriteInt(long value, int width) {
  WriteField(std::to_string(value), width);
}

void EmulatedTextConsole::WriteReal(double value, int width, int decimals) {
  WriteField(FormatReal(value, decimals), width);
}

void EmulatedTextConsole::WriteLine() {
  cursorColumn_ = left_;
  NextRow();
}

void EmulatedTextConsole::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

std::span<std::uint8_t> EmulatedTextConsole::VideoMemory(std::uint16_t segment) {
  // Bytes written through this span change the screen directly, without moving the cursor.
  if (segment == (monochrome_ ? kMonoSegment : kColorSegment)) return memory_;
  return {};
}

TextScreenView EmulatedTextConsole::View() const {
  TextScreenView view;
  view.columns = columns_;
  // The cells are not copied: the view shows later output too and must not outlive the console.
  view.cells = std::span<const std::uint8_t>(memory_).first(static_cast<std::size_t>(columns_) *
                                                            kTextRows * 2);
  view.cursorColumn = cursorColumn_;
  view.cursorRow = cursorRow_;
  // A start line with bit 5 set, or beyond the character cell, hides the cursor.
  view.cursorVisible = cursorStart_ >= 0 && cursorStart_ < kHiddenCursorLine;
  view.cursorStart = cursorStart_;
  view.cursorEnd = cursorEnd_;
  view.monochrome = monochrome_;
  return view;
}

std::size_t EmulatedTextConsole::CellOffset(int column, int row) const {
  // The row length follows the mode: with 80 columns, column 3 of row 2 is at (160 + 3) * 2 = 326.
  return (static_cast<std::size_t>(row) * columns_ + column) * 2;
}

// Does no range check, so callers must keep to the screen.
void EmulatedTextConsole::PutCell(int column, int row, std::uint8_t ch) {
  const std::size_t offset = CellOffset(column, row);
  memory_[offset] = ch;
  memory_[offset + 1] = attr_;
}

void EmulatedTextConsole::FillRow(int row, int fromColumn, int toColumn) {
  for (int column = fromColumn; column <= toColumn; ++column) PutCell(column, row, kBlank);
}

void EmulatedTextConsole::NextRow() {
  if (cursorRow_ < bottom_) {
    ++cursorRow_;
  } else {
    ScrollWindowUp();
  }
}

void EmulatedTextConsole::ScrollWindowUp() {
  const std::size_t width = static_cast<std::size_t>(right_ - left_ + 1) * 2;
  // Going from top to bottom, each row is read before it is overwritten. In a window of one row
  // nothing moves and the row is just blanked.
  for (int row = top_; row < bottom_; ++row) {
    std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(CellOffset(left_, row + 1)), width,
                memory_.begin() + static_cast<std::ptrdiff_t>(CellOffset(left_, row)));
  }
  FillRow(bottom_, left_, right_);
}

void EmulatedTextConsole::WriteField(std::string_view text, int width) {
  // The width is a minimum: "-42" in width 5 gets 2 blanks in front, and longer text is written in
  // full.
  for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) Write(' ');
  Write(text);
}

}  // namespace platform
