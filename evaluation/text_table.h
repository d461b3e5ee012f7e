// A table of plain text for the terminal: columns as wide as their widest cell, numbers
// aligned to the right.
#pragma once

#include <string>
#include <vector>

namespace evaluation {

enum class Align { kLeft, kRight };

struct TableColumn {
  std::string heading;
  Align align = Align::kLeft;
};

using TableRow = std::vector<std::string>;

// The heading line, a line of dashes under it and one line per row, each ending in a newline
// and without trailing blanks; two blanks between columns. Widths count characters, not bytes
// of UTF-8. A row with fewer cells leaves the rest empty.
std::string LayOutTable(const std::vector<TableColumn>& columns, const std::vector<TableRow>& rows);

// The number of characters of a UTF-8 text.
std::size_t TextWidth(const std::string& text);

}  // namespace evaluation
