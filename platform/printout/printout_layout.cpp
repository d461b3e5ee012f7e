/*
 * Turns a printout's commands into black rectangles by moving a head position, measured from the
 * corner inside the margins. LayOutPrintout settles the needle count first, then applies the
 * commands in order; they move the head, change the line spacing, add dots or leave notes.
 * Positions stop at the printable edge and dots are cut there. Finish adds the closing notes and
 * gives the page away.
 */
#include <algorithm>
#include <cstdint>

#include "platform/printout/printout_page.h"

namespace platform::printout {

namespace {

using Kind = PrinterCommand::Kind;

constexpr int kDefaultLineSpacing = kUnitsPerInch / 6;
constexpr int kTextAdvance = kUnitsPerInch / 10;  // one character at 10 characters per inch
constexpr int kPrintableWidth = kPageWidth - 2 * kPageMargin;
constexpr int kPrintableHeight = kPageHeight - 2 * kPageMargin;

// Spacing in page units. An amount of 24 steps gives 24 * 2160 / 216 = 240 units on 9 needles and
// 24 * 2160 / 180 = 288 on 24; kInchParts amounts are page units already.
int LineSpacingUnits(const PrinterCommand& command, int needles) {
  switch (command.unit) {
    case LineSpacingUnit::kSpacingStep:
      return command.amount * kUnitsPerInch / (needles == 24 ? 180 : 216);
    case LineSpacingUnit::kSpacingLine:
      return command.amount * kUnitsPerInch / (needles == 24 ? 60 : 72);
    case LineSpacingUnit::kInchParts:
      return command.amount;
  }
  return kDefaultLineSpacing;
}

// The vertical distance of the dots of a column: 8-dot graphics on a 24-needle printer use
// every third needle.
int DotPitch(const BitImageMode& mode, int needles) {
  if (mode.dots == 24) return kUnitsPerInch / 180;
  return kUnitsPerInch / (needles == 24 ? 60 : 72);
}

// Past the edge of the paper nothing more is printed, so the head stops there: no number of line
// feeds or columns can carry a position beyond it.
int Advance(int position, std::int64_t by, int edge) {
  // The sum is formed in 64 bits, so a very long image cannot overflow before the edge caps it.
  return static_cast<int>(std::min<std::int64_t>(position + by, edge));
}

bool DotIsSet(const std::vector<std::uint8_t>& columns, std::size_t column, int bytesPerColumn,
              int dot) {
  // Bytes lie column after column, the top dot in the highest bit: dot 10 of a 24-dot column is in
  // its second byte, shifted down by 5.
  std::uint8_t byte = columns[column * static_cast<std::size_t>(bytesPerColumn) +
                              static_cast<std::size_t>(dot / 8)];
  return (byte >> (7 - dot % 8)) & 1;
}

}  // namespace

PrintoutLayout::PrintoutLayout(int needles) {
  page_.needles = needles;
}

void PrintoutLayout::Apply(const PrinterCommand& command) {
  switch (command.kind) {
    case Kind::kInitialise:
      // Only the spacing goes back to its default; the head stays where it is.
      lineSpacing_ = kDefaultLineSpacing;
      break;
    case Kind::kLineSpacing:
      lineSpacing_ = LineSpacingUnits(command, page_.needles);
      break;
    case Kind::kBitImage:
      PlaceBitImage(command);
      break;
    case Kind::kCarriageReturn:
      x_ = 0;
      break;
    case Kind::kLineFeed:
      y_ = Advance(y_, lineSpacing_, kPrintableHeight);
      break;
    case Kind::kBell:
      break;
    case Kind::kText:
      ++textCharacters_;
      // Characters are counted for a note, not drawn, but they still move the head so that
      // graphics after them land in the right place.
      x_ = Advance(x_, kTextAdvance, kPrintableWidth);
      break;
    case Kind::kUnread:
      page_.notes.push_back("Nicht gelesen: " + command.what + " (ab Byte " +
                            std::to_string(command.offset) + ")");
      break;
  }
}

PrintoutPage PrintoutLayout::Finish() {
  if (textCharacters_ > 0) {
    page_.notes.push_back(std::to_string(textCharacters_) + " Textzeichen nicht gezeigt");
  }
  if (clipped_) page_.notes.push_back("Der Ausdruck reicht über die Seite hinaus");
  // The page is moved out, so this is the last call on a layout.
  return std::move(page_);
}

void PrintoutLayout::PlaceBitImage(const PrinterCommand& command) {
  const int bytesPerColumn = command.mode.dots / 8;
  const std::size_t count = command.columns.size() / static_cast<std::size_t>(bytesPerColumn);
  const int columnWidth = kUnitsPerInch / command.mode.dpi;
  const int pitch = DotPitch(command.mode, page_.needles);
  // Columns from the paper's edge on are cut off; only whether they hold a dot matters.
  const std::size_t shown =
      std::min(count, static_cast<std::size_t>((kPrintableWidth - x_) / columnWidth + 1));
  const auto beyond = command.columns.begin() +
                      static_cast<std::ptrdiff_t>(shown * static_cast<std::size_t>(bytesPerColumn));
  if (std::any_of(beyond, command.columns.end(), [](std::uint8_t byte) { return byte != 0; })) {
    clipped_ = true;
  }
  for (int dot = 0; dot < command.mode.dots; ++dot) {
    std::size_t column = 0;
    while (column < shown) {
      if (!DotIsSet(command.columns, column, bytesPerColumn, dot)) {
        ++column;
        continue;
      }
      // Set dots side by side become one rectangle: columns 3 to 5 at 18 units each give a run 54
      // units wide, starting 54 units right of the head.
      std::size_t end = column + 1;
      while (end < shown && DotIsSet(command.columns, end, bytesPerColumn, dot)) ++end;
      AddRun(x_ + static_cast<int>(column) * columnWidth, y_ + dot * pitch,
             static_cast<int>(end - column) * columnWidth, pitch);
      column = end;
    }
  }
  // The head passes over the whole image, blank and cut-off columns included.
  x_ = Advance(x_, static_cast<std::int64_t>(count) * columnWidth, kPrintableWidth);
}

// Paper ends where the page ends: what lies beyond is cut off.
void PrintoutLayout::AddRun(int x, int y, int width, int height) {
  const int right = std::min(x + width, kPrintableWidth);
  const int bottom = std::min(y + height, kPrintableHeight);
  // Set even when nothing of the run is left to store, so that Finish can report the loss.
  if (right < x + width || bottom < y + height) clipped_ = true;
  if (right <= x || bottom <= y) return;
  page_.dots.push_back({kPageMargin + x, kPageMargin + y, right - x, bottom - y});
}

PrintoutPage LayOutPrintout(const std::vector<PrinterCommand>& commands) {
  // The whole printout is searched before anything is laid out, because a line spacing command may
  // come before the first 24-dot image and already depends on the needle count.
  const bool uses24Dots = std::any_of(commands.begin(), commands.end(), [](const auto& command) {
    return command.kind == Kind::kBitImage && command.mode.dots == 24;
  });
  PrintoutLayout layout(uses24Dots ? 24 : 9);
  for (const PrinterCommand& command : commands) layout.Apply(command);
  return layout.Finish();
}

}  // namespace platform::printout
