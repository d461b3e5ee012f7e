#include "evaluation/text_table.h"

#include <gtest/gtest.h>

namespace {

using evaluation::Align;

TEST(TextTable, ColumnsAsWideAsTheirWidestCellCountingCharacters) {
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

}  // namespace
