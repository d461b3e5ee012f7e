// The CSV file in both formats: German spreadsheets (";" and decimal comma) and English ones
// ("," and decimal point).
#include "evaluation/csv_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using evaluation::CsvFormat;

// Two evaluated files and a refused one, as plain data; ANNA's best plan is the search's because
// the solver failed, HALB's comes from a build without the solver, which has no bound.
evaluation::ClassEvaluation ThreeFiles() {
  evaluation::ClassEvaluation result;
  result.references.resize(2);
  result.references[0].best.plan.figures = {1200000, 0, 0, 0};
  result.references[0].best.lowerBound = 1196000;
  result.references[0].best.optimised = true;
  result.references[0].best.note =
      "der Löser brach ab (Signal 6); der Plan und die Schranke sind die der Suche";
  result.references[0].meritOrder.figures = {1300000, 0, 0, 0};
  result.references[1].best.plan.figures = {90000, 0, 0, 0};
  result.references[1].meritOrder.figures = {90000, 0, 0, 0};
  result.files = {{"/k/ANNA.KV2", "ANNA.KV2", "", {}, {}},
                  {"/k/KURZ.KV2", "KURZ.KV2", "keine Tagesdatei: 3120 statt 7111 Bytes", {}, {}},
                  {"/k/HALB.KV2", "HALB.KV2", "", {}, {}}};
  evaluation::EvaluatedDay anna;
  anna.file = 0;
  anna.review.savedHour = 24;
  anna.review.complete = true;
  anna.review.figures = {1234567.25, 70, 600, 44505.5};
  anna.review.largestShortfall = {11, 10};
  anna.review.largestSurplus = {4, 1.5};
  anna.review.breakdowns = {{"K1", 7}, {"KE", 20}};
  anna.distance = 2.936;
  anna.rank = 1;
  evaluation::EvaluatedDay halb;
  halb.file = 2;
  halb.group = 1;
  halb.reference = 1;
  halb.distance = 0.444;
  halb.rank = 2;
  halb.review.savedHour = 7;
  halb.review.figures = {90400, 0, 0, 10424};
  result.ranking = {anna, halb};
  result.groups = 2;
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.ends_with('\r')) << line;
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(CsvReport, GermanFormatWithSemicolonsAndDecimalCommas) {
  const std::string csv = evaluation::CsvReport(ThreeFiles(), CsvFormat::kGerman);
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));  // Excel reads the umlauts as UTF-8
  const std::vector<std::string> lines = Lines(csv.substr(3));
  // The ranking, a refused file, then the hourly sheet of hour 0 of each day.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(lines[0].starts_with("Rang;Datei;Tag;Stunde;Stand;Kosten;Überdeckung;"));
  EXPECT_NE(lines[0].find(";Optimum;untere Schranke;Hinweis zum besten Plan;Merit-Order;"),
            std::string::npos);
  EXPECT_TRUE(lines[0].ends_with(";Bewertung;Wo es am meisten kostete;Fehler"));
  // The solver's note stands beside the bound it explains; HALB's plan has none.
  EXPECT_EQ(lines[1],
            "1;ANNA.KV2;A;24;vollständig;1234567,3;70,0;600,0;1235237,3;2,94;1200000,0;1196000,0;"
            "\"der Löser brach ab (Signal 6); der Plan und die Schranke sind die der Suche\";"
            "1300000,0;BESTA;44505,5;11;10,0;4;1,5;"
            "K1 7 Uhr, KE 20 Uhr;nein;;;");
  EXPECT_EQ(lines[2],
            "2;HALB.KV2;B;7;unvollständig;90400,0;0,0;0,0;90400,0;0,44;90000,0;;;90000,0;BESTB;"
            "10424,0;;0,0;;0,0;;nein;;;");
  EXPECT_EQ(lines[3],
            ";/k/KURZ.KV2" + std::string(23, ';') + "keine Tagesdatei: 3120 statt 7111 Bytes");
  EXPECT_EQ(lines[4], "");
  EXPECT_TRUE(lines[5].starts_with("Datei;Stunde;Abnahme;Leistung;Leistung bester Plan;Kosten;"))
      << lines[5];
  EXPECT_TRUE(lines[6].starts_with("ANNA.KV2;0;0,0;")) << lines[6];
  EXPECT_TRUE(lines[7].starts_with("HALB.KV2;0;0,0;")) << lines[7];
}

TEST(CsvReport, EnglishFormatWithCommasPointsAndQuotedFields) {
  const std::string csv = evaluation::CsvReport(ThreeFiles(), CsvFormat::kEnglish);
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(lines[0].starts_with("Rang,Datei,Tag,Stunde,Stand,Kosten,"));
  EXPECT_EQ(lines[1],
            "1,ANNA.KV2,A,24,vollständig,1234567.3,70.0,600.0,1235237.3,2.94,1200000.0,1196000.0,"
            "der Löser brach ab (Signal 6); der Plan und die Schranke sind die der Suche,"
            "1300000.0,BESTA,44505.5,11,10.0,4,1.5,"
            "\"K1 7 Uhr, KE 20 Uhr\",nein,,,");
  EXPECT_EQ(lines[3],
            ",/k/KURZ.KV2" + std::string(23, ',') + "keine Tagesdatei: 3120 statt 7111 Bytes");
}

TEST(CsvReport, QuotesInAFieldAreDoubled) {
  evaluation::ClassEvaluation result;
  result.files = {{"/k/\"X\";Y.KV2", "x", "nicht lesbar: nicht gefunden", {}, {}}};
  const std::vector<std::string> lines =
      Lines(evaluation::CsvReport(result, CsvFormat::kGerman).substr(3));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            ";\"/k/\"\"X\"\";Y.KV2\"" + std::string(23, ';') + "nicht lesbar: nicht gefunden");
}

// A text that a spreadsheet would run as a formula begins with an apostrophe, quoted, be it a
// name or a note; numbers of the report stay numbers, a minus and all.
TEST(CsvReport, FormulasInNamesAreNotRun) {
  evaluation::ClassEvaluation result = ThreeFiles();
  result.files[0].name = "=1+1.KV2";
  result.files[2].name = "@SUM(A1).KV2";
  result.files[1].path = "-2+3.KV2";
  result.ranking[0].review.figures.surplus = -70;
  result.references[1].best.note = "-1 % laut Löser";
  const std::vector<std::string> lines =
      Lines(evaluation::CsvReport(result, CsvFormat::kGerman).substr(3));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(lines[1].starts_with("1;\"'=1+1.KV2\";A;24;vollständig;1234567,3;-70,0;"))
      << lines[1];
  EXPECT_TRUE(lines[2].starts_with("2;\"'@SUM(A1).KV2\";")) << lines[2];
  EXPECT_NE(lines[2].find(";90000,0;;\"'-1 % laut Löser\";90000,0;BESTB;"), std::string::npos)
      << lines[2];
  EXPECT_TRUE(lines[3].starts_with(";\"'-2+3.KV2\";")) << lines[3];
  EXPECT_TRUE(lines[6].starts_with("\"'=1+1.KV2\";0;")) << lines[6];
}

}  // namespace
