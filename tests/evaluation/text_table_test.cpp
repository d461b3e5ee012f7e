/*
 * Pins the exact text that table layout, width counting and line wrapping return, largely with
 * umlauts and dashes, where bytes and characters differ in number.
 */
#include "evaluation/text_table.h"

#include <gtest/gtest.h>

namespace {

using evaluation::Align;

TEST(TextTable, ColumnsAsWideAsTheirWidestCellCountingCharacters) {
  // The last row has one cell for three columns: its line ends after that cell, without trailing
  // blanks.
  const std::string table = evaluation::LayOutTable(
      {{"Datei", Align::kLeft}, {"Überdeckung", Align::kRight}, {"Störfälle", Align::kLeft}},
      {{"ANNA.KV2", "1 234", "–"}, {"BÄR.KV2", "7", "K1 13 Uhr"}, {"X"}});
  EXPECT_EQ(table,
            "Datei     Überdeckung  Störfälle\n"
            "--------  -----------  ---------\n"
            "ANNA.KV2        1 234  –\n"
            "BÄR.KV2             7  K1 13 Uhr\n"
            "X\n");
}

TEST(TextTable, WidthCountsCharactersOfUtf8) {
  EXPECT_EQ(evaluation::TextWidth("Überdeckung"), 11u);
  EXPECT_EQ(evaluation::TextWidth("–"), 1u);
  EXPECT_EQ(evaluation::TextWidth(""), 0u);
}

// A table too wide for its width narrows the shrinking column, cutting its cells in the
// middle, characters and not bytes.
TEST(TextTable, TooWideATableNarrowsItsShrinkingColumn) {
  // Of 20 characters, "Summe" takes 5 and the gap 2, which leaves 13: six from the name's front,
  // the ellipsis and six from its end.
  const std::string table =
      evaluation::LayOutTable({{"Datei", Align::kLeft, true}, {"Summe", Align::kRight}},
                              {{"Überdeckungsübersicht.KV2", "1 234"}, {"A.KV2", "5"}}, 20);
  EXPECT_EQ(table,
            "Datei          Summe\n"
            "-------------  -----\n"
            "Überde…ht.KV2  1 234\n"
            "A.KV2              5\n");
}

TEST(TextTable, WrappedLinesBreakAtBlanksButNotInANumberOrBeforeItsUnit) {
  // "1" would still fit on the first line (18 of 20), but that would split "1 391".
  EXPECT_EQ(evaluation::WrappedText("Um 8 Uhr fehlten 1 391 MW; das kostete 83 460.", 20, "  "),
            "Um 8 Uhr fehlten\n"
            "  1 391 MW; das\n"
            "  kostete 83 460.\n");
  EXPECT_EQ(evaluation::WrappedText("  kurz", 20, "    "), "  kurz\n");
}

}  // namespace
