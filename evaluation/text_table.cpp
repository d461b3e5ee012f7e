#include "evaluation/text_table.h"

#include <algorithm>

namespace evaluation {
namespace {

std::string Cell(const TableRow& row, std::size_t column) {
  return column < row.size() ? row[column] : std::string();
}

void AppendLine(std::string& out, const std::vector<TableColumn>& columns,
                const std::vector<std::size_t>& widths, const TableRow& cells) {
  std::string line;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::string text = Cell(cells, c);
    const std::string pad(widths[c] - TextWidth(text), ' ');
    if (c > 0) line += "  ";
    line += columns[c].align == Align::kRight ? pad + text : text + pad;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out += line;
  out += '\n';
}

}  // namespace

std::size_t TextWidth(const std::string& text) {
  // Every byte that does not continue a UTF-8 sequence starts a character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string LayOutTable(const std::vector<TableColumn>& columns,
                        const std::vector<TableRow>& rows) {
  std::vector<std::size_t> widths;
  TableRow headings;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::size_t width = TextWidth(columns[c].heading);
    for (const TableRow& row : rows) width = std::max(width, TextWidth(Cell(row, c)));
    widths.push_back(width);
    headings.push_back(columns[c].heading);
  }
  std::string out;
  AppendLine(out, columns, widths, headings);
  TableRow rule;
  for (std::size_t width : widths) rule.push_back(std::string(width, '-'));
  AppendLine(out, columns, widths, rule);
  for (const TableRow& row : rows) AppendLine(out, columns, widths, row);
  return out;
}

}  // namespace evaluation
