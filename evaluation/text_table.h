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
  bool shrinks = false;  // narrowed, its cells cut in the middle, where the table is too wide
};

using TableRow = std::vector<std::string>;

// The heading line, a line of dashes under it and one line per row, each ending in a newline
// and without trailing blanks; two blanks between columns. Widths count characters, not bytes
// of UTF-8. A row with fewer cells leaves the rest empty.
// A table wider than `width` narrows its shrinking columns, down to 8 characters.
std::string LayOutTable(const std::vector<TableColumn>& columns, const std::vector<TableRow>& rows,
                        std::size_t width = static_cast<std::size_t>(-1));

// The text with its middle left out for "…" so that it is at most `width` characters wide.
std::string ShortenedText(const std::string& text, std::size_t width);

// The text broken at blanks into lines of at most `width` characters, each but the first
// beginning with `indent`; each line ends in a newline.
std::string WrappedText(const std::string& text, std::size_t width, const std::string& indent);

// The number of characters of a UTF-8 text.
std::size_t TextWidth(const std::string& text);

}  // namespace evaluation
