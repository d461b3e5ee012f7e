/*
 * Lays a UTF-8 text out once, in the constructor, as ready-made text screens of character and
 * attribute bytes. Lines converts the text to code page 437 and PutRow writes each line, padded or
 * cut, into the cells of its page. Page then only hands out a view of those stored cells, and the
 * two key tests tell a front end when to stop paging.
 */
#include "platform/pc/text_pages.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"

namespace platform {
namespace {

constexpr std::uint8_t kTitleAttribute = 0x1F;   // bright white on blue
constexpr std::uint8_t kTextAttribute = 0x07;    // light grey on black
constexpr std::uint8_t kFooterAttribute = 0x70;  // black on light grey
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kScanF1 = 59;

// Blank lines are kept, but a final newline adds no line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(Cp437(text.substr(0, end)));
    // The last line may lack a newline, so the step past it is limited to what is left.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

template <typename Cells>
void PutRow(Cells& cells, int row, std::string_view cp437, std::uint8_t attribute) {
  for (int column = 0; column < TextPages::kColumns; ++column) {
    // A cell is two bytes, so row 1 starts at byte 160.
    const std::size_t at = 2 * static_cast<std::size_t>(row * TextPages::kColumns + column);
    cells[at] = column < static_cast<int>(cp437.size())
                    ? static_cast<std::uint8_t>(cp437[static_cast<std::size_t>(column)])
                    : ' ';
    cells[at + 1] = attribute;
  }
}

}  // namespace

TextPages::TextPages(std::string_view utf8Text, std::string_view footer) {
  const std::vector<std::string> lines = Lines(utf8Text);
  // Rounds up, 25 lines making 2 pages; an empty text still gets one page.
  const std::size_t count = std::max<std::size_t>(1, (lines.size() + kTextRows - 1) / kTextRows);
  pages_.resize(count);
  for (std::size_t page = 0; page < count; ++page) {
    Cells& cells = pages_[page];
    for (int row = 0; row < kTextRows; ++row) {
      const std::size_t line = page * kTextRows + static_cast<std::size_t>(row);
      const std::string_view text = line < lines.size() ? std::string_view(lines[line]) : "";
      PutRow(cells, row, text, line == 0 ? kTitleAttribute : kTextAttribute);
    }
    std::string last =
        count > 1 ? "Seite " + std::to_string(page + 1) + "/" + std::to_string(count) + "   "
                  : std::string();
    last = " " + last + Cp437(footer);
    PutRow(cells, kTextRows, last, kFooterAttribute);
  }
}

TextScreenView TextPages::Page(int index) const {
  TextScreenView view;
  view.columns = kColumns;
  // at() throws for an index outside the pages, a negative one included.
  view.cells = pages_.at(static_cast<std::size_t>(index));
  view.cursorVisible = false;
  return view;
}

bool ClosesPages(const KeyPress& key) {
  return key.ascii == kEscape || IsHelpKey(key);
}

bool IsHelpKey(const KeyPress& key) {
  return key.ascii == 0 && key.scan == kScanF1;
}

}  // namespace platform
