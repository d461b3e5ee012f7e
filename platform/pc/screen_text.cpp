/*
 * Turns screen cells, each a character byte followed by an attribute byte, into UTF-8 lines and
 * hex strings. LastScreenText trims the result of the same reading.
 */
#include "platform/pc/screen_text.h"

#include <algorithm>

#include "common/cp437.h"

namespace platform {

VisibleText ReadVisibleText(const TextScreenView& view) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  VisibleText text;
  const std::size_t rowBytes = static_cast<std::size_t>(view.columns) * 2;
  for (std::size_t start = 0; start + rowBytes <= view.cells.size(); start += rowBytes) {
    std::string line;
    std::string attributes;
    for (std::size_t i = start; i < start + rowBytes; i += 2) {
      AppendUtf8(line, view.cells[i]);
      // The high half comes first: attribute 0x1F gives "1F".
      attributes.push_back(kHex[view.cells[i + 1] >> 4]);
      attributes.push_back(kHex[view.cells[i + 1] & 0x0F]);
    }
    text.lines.push_back(std::move(line));
    text.attributes.push_back(std::move(attributes));
  }
  return text;
}

VisibleText ReadVisibleText(const Machine& machine) {
  return ReadVisibleText(machine.TextScreen());
}

std::string LastScreenText(const Machine& machine) {
  if (machine.Display() != DisplayKind::kText) return {};
  std::vector<std::string> rows = ReadVisibleText(machine).lines;
  // In a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  const auto filled = [](const std::string& row) { return !row.empty(); };
  const auto first = std::find_if(rows.begin(), rows.end(), filled);
  // base() points just past the last filled row. If no row is filled, first is the end and last
  // the beginning, so the loop adds nothing.
  const auto last = std::find_if(rows.rbegin(), rows.rend(), filled).base();
  std::string text;
  for (auto row = first; row < last; ++row) text += *row + '\n';
  return text;
}

}  // namespace platform
