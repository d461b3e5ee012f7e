// Expected text screens written as readable rows plus an attribute map painted by rectangles,
// compared cell by cell with the emulated video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/pc/pc.h"

namespace golden {

inline constexpr int kRows = 25;

class ExpectedScreen {
 public:
  // rows: 25 strings in UTF-8 of exactly columns characters each; every cell starts with
  // the attribute fill.
  ExpectedScreen(int columns, const std::vector<std::string>& rows, std::uint8_t fill)
      : columns_(columns), attrs_(static_cast<std::size_t>(columns * kRows), fill) {
    if (rows.size() != kRows) problems_ << "expected screen has " << rows.size() << " rows\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::string cp437 = platform::Cp437(rows[r]);
      if (static_cast<int>(cp437.size()) != columns) {
        problems_ << "expected row " << r + 1 << " has " << cp437.size() << " cells: \"" << rows[r]
                  << "\"\n";
      }
      cp437.resize(static_cast<std::size_t>(columns), ' ');
      chars_ += cp437;
    }
    chars_.resize(static_cast<std::size_t>(columns * kRows), ' ');
  }

  // Paints the attribute over columns c1..c2 of rows r1..r2, 1-based and inclusive.
  ExpectedScreen& Paint(int c1, int r1, int c2, int r2, std::uint8_t attr) {
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) attrs_[Index(c, r)] = attr;
    }
    return *this;
  }
  // One cell.
  ExpectedScreen& Paint(int c, int r, std::uint8_t attr) { return Paint(c, r, c, r, attr); }

  int Columns() const { return columns_; }
  char Char(int c, int r) const { return chars_[Index(c, r)]; }
  std::uint8_t Attr(int c, int r) const { return attrs_[Index(c, r)]; }
  std::string Problems() const { return problems_.str(); }

 private:
  std::size_t Index(int c, int r) const {
    return static_cast<std::size_t>((r - 1) * columns_ + (c - 1));
  }

  int columns_;
  std::string chars_;
  std::vector<std::uint8_t> attrs_;
  std::ostringstream problems_;
};

// The rows of a screen of (character, attribute) cells as UTF-8, for failure messages.
inline std::string ScreenText(std::span<const std::uint8_t> cells, int columns) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += "  |";
    for (int c = 0; c < columns; ++c) {
      const auto i = static_cast<std::size_t>((r * columns + c) * 2);
      platform::AppendUtf8(out, i < cells.size() ? cells[i] : ' ');
    }
    out += "|\n";
  }
  return out;
}

inline std::string CellName(std::uint8_t ch, std::uint8_t attr) {
  std::string glyph;
  platform::AppendUtf8(glyph, ch);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "'%s' attr %02X", glyph.c_str(), attr);
  return buffer;
}

// cells: the visible screen as (character, attribute) pairs, columns x 25.
inline testing::AssertionResult MatchesScreen(const ExpectedScreen& expected,
                                              std::span<const std::uint8_t> cells) {
  const int columns = expected.Columns();
  if (!expected.Problems().empty()) return testing::AssertionFailure() << expected.Problems();
  if (cells.size() < static_cast<std::size_t>(columns * kRows * 2)) {
    return testing::AssertionFailure() << "screen has only " << cells.size() << " bytes";
  }
  std::ostringstream diff;
  int differing = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const auto i = static_cast<std::size_t>(((r - 1) * columns + (c - 1)) * 2);
      const auto ch = cells[i];
      const auto attr = cells[i + 1];
      const auto wantCh = static_cast<std::uint8_t>(expected.Char(c, r));
      const auto wantAttr = expected.Attr(c, r);
      if (ch == wantCh && attr == wantAttr) continue;
      if (++differing <= 40) {
        diff << "  column " << c << ", row " << r << ": expected " << CellName(wantCh, wantAttr)
             << ", got " << CellName(ch, attr) << "\n";
      }
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " cells differ:\n"
                                     << diff.str() << "screen:\n"
                                     << ScreenText(cells, columns);
}

}  // namespace golden
