/*
 * Lays out text for a terminal by display width instead of bytes, with TextWidth as the common
 * measure. LayOutTable finds the width of each column, takes what is too much from the shrinking
 * ones, shortens their cells with ShortenedText and has AppendLine pad the headings, the dashes
 * and the rows alike. WrappedText works apart from the tables and builds its lines word by word.
 */
#include "evaluation/text_table.h"

#include <algorithm>
#include <string_view>

#include "common/utf8.h"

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
    const std::size_t used = TextWidth(text);
    // The widths are unsigned, so a text wider than its column has to get no padding here; the
    // bare difference would wrap to a huge number.
    const std::string pad(widths[c] > used ? widths[c] - used : 0, ' ');
    if (c > 0) line += "  ";
    line += columns[c].align == Align::kRight ? pad + text : text + pad;
  }
  // In a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out += line;
  out += '\n';
}

}  // namespace

std::size_t TextWidth(const std::string& text) {
  return platform::DisplayWidth(text);
}

std::string ShortenedText(const std::string& text, std::size_t width) {
  if (TextWidth(text) <= width || width < 2) return text;
  // The characters with their widths, so that no UTF-8 sequence is cut.
  struct Char {
    std::size_t start;
    std::size_t width;
  };
  std::vector<Char> chars;
  for (std::string_view rest = text; !rest.empty();) {
    const platform::Utf8Char c = platform::DecodeUtf8(rest);
    chars.push_back({text.size() - rest.size(), platform::CodePointWidth(c.codePoint)});
    rest.remove_prefix(c.length);
  }
  // One place goes to the "…", the rest is split, with the odd place given to the end. For width
  // 8, 7 are kept, 3 in front and 4 behind: "Kraftwerk1" becomes "Kra…erk1".
  const std::size_t keep = width - 1;
  std::size_t frontWidth = keep / 2;
  std::size_t backWidth = keep - frontWidth;
  std::size_t front = 0;
  while (front < chars.size() && chars[front].width <= frontWidth) {
    frontWidth -= chars[front++].width;
  }
  std::size_t back = chars.size();
  while (back > front && chars[back - 1].width <= backWidth) backWidth -= chars[--back].width;
  const std::size_t frontEnd = front < chars.size() ? chars[front].start : text.size();
  const std::size_t backStart = back < chars.size() ? chars[back].start : text.size();
  return text.substr(0, frontEnd) + "…" + text.substr(backStart);
}

std::string WrappedText(const std::string& text, std::size_t width, const std::string& indent) {
  std::string out;
  // The text's own indent stays.
  std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  std::string line = text.substr(0, start);
  // Kept to recognise a line that holds nothing but its indent, which takes its first word without
  // a blank before it.
  const std::string lead = line;
  const auto isDigit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  while (start < text.size()) {
    // A blank after a digit groups a number or ties it to its unit: no line breaks there.
    std::size_t end = text.find(' ', start);
    // In "12 500 MW bleiben" the blanks after 2 and 0 are passed over, so the first word is "12
    // 500 MW".
    while (end != std::string::npos && end > start && isDigit(end - 1)) {
      end = text.find(' ', end + 1);
    }
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const bool fresh = line == lead || line == indent;
    // A line without a word is never broken, so a word wider than `width` stands whole on a line
    // of its own instead of leaving an empty line before it.
    if (!fresh && TextWidth(line) + 1 + TextWidth(word) > width) {
      out += line + "\n";
      line = indent;
    }
    line += (line == lead || line == indent ? "" : " ") + word;
  }
  return out + line + "\n";
}

std::string LayOutTable(const std::vector<TableColumn>& columns, const std::vector<TableRow>& rows,
                        std::size_t width) {
  std::vector<std::size_t> widths;
  TableRow headings;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::size_t columnWidth = TextWidth(columns[c].heading);
    for (const TableRow& row : rows) columnWidth = std::max(columnWidth, TextWidth(Cell(row, c)));
    widths.push_back(columnWidth);
    headings.push_back(columns[c].heading);
  }
  // Two blanks for each gap between columns. Without columns, size() - 1 would wrap around.
  std::size_t total = columns.empty() ? 0 : 2 * (columns.size() - 1);
  for (std::size_t w : widths) total += w;
  constexpr std::size_t kNarrowest = 8;
  // Columns give way from left to right, each down to kNarrowest before the next is touched. With
  // 20 too many, a column of 20 gives 12 and the next one has to find 8. When none can give more,
  // the table stays wider than `width`.
  for (std::size_t c = 0; c < columns.size() && total > width; ++c) {
    if (!columns[c].shrinks || widths[c] <= kNarrowest) continue;
    const std::size_t cut = std::min(total - width, widths[c] - kNarrowest);
    widths[c] -= cut;
    total -= cut;
  }
  std::vector<TableRow> cut = rows;
  for (TableRow& row : cut) {
    for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
      if (columns[c].shrinks) row[c] = ShortenedText(row[c], widths[c]);
    }
  }
  std::string out;
  AppendLine(out, columns, widths, headings);
  TableRow rule;
  for (std::size_t w : widths) rule.push_back(std::string(w, '-'));
  AppendLine(out, columns, widths, rule);
  for (const TableRow& row : cut) AppendLine(out, columns, widths, row);
  return out;
}

}  // namespace evaluation
