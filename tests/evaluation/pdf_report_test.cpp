// The class report's pages, read back with poppler's pdftotext: the ranking first, on as many
// pages as its rows need, then one page per evaluated day.
#include "evaluation/pdf_report.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "evaluation/number_format.h"
#include "tests/evaluation/evaluation_test_days.h"
#include "tests/evaluation/program_run.h"
#include "tests/temp_dir.h"

namespace {

std::string Name(int i) {
  char name[24];  // room for any int, which GCC checks for
  std::snprintf(name, sizeof name, "T%02d.KV2", i);
  return name;
}

// An evaluated file with the day, ranked after those before it, measured against a plan of
// its own or the one before; the best plan is the day itself, which is all that the layout
// needs.
void AddDay(evaluation::ClassEvaluation& result, const std::string& name, const core::DayState& day,
            bool ownPlan = true) {
  result.files.push_back({"/k/" + name, name, "", day});
  evaluation::EvaluatedDay evaluated;
  evaluated.file = result.files.size() - 1;
  evaluated.review = evaluation::ReviewDay(day);
  if (ownPlan || result.references.empty()) {
    result.references.emplace_back();
    evaluation::DayReference& reference = result.references.back();
    reference.conditions.lastHour = day.hour;
    reference.best.plan = {day, evaluated.review.figures};
    reference.best.lowerBound = evaluated.review.figures.Score() * 0.998;
    reference.best.optimised = true;
    reference.meritOrder = reference.best.plan;
  }
  evaluated.reference = result.references.size() - 1;
  evaluated.rank = result.ranking.size() + 1;
  result.ranking.push_back(evaluated);
  result.groups = 1;
}

std::vector<std::string> Pages(const evaluation::ClassEvaluation& result,
                               const kvtest::TempDir& folder) {
  const std::vector<std::uint8_t> pdf = evaluation::PdfReport(result);
  EXPECT_FALSE(pdf.empty());
  folder.WriteFile("k.pdf", std::string(pdf.begin(), pdf.end()));
  return evaltest::PdfPageTexts(folder.Path() / "k.pdf", folder.Path());
}

bool Has(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

TEST(PdfReport, TheRankingPageThenTwoPagesPerDayWithItsFiguresAndDebrief) {
  ASSERT_TRUE(evaluation::PdfReportAvailable());
  evaluation::ClassEvaluation result;
  const core::DayState whole = evaltest::EndedDay({0.4, 0.6, 0.2}, 300);
  const core::DayState half = evaltest::SavedDuringHour(evaltest::EndedDay({0.4, 0.6, 0.2}), 7);
  AddDay(result, "ANNA.KV2", whole);
  AddDay(result, "HALB.KV2", half);
  result.references.back().best.note = "der Löser brach ab; es gilt der Plan der Suche";
  result.files.push_back(
      {"/k/KURZ.KV2", "KURZ.KV2", "keine Tagesdatei: 3120 statt 7111 Bytes", {}});
  kvtest::TempDir folder;
  const std::vector<std::string> pages = Pages(result, folder);
  ASSERT_EQ(pages.size(), 5u);

  const std::string& ranking = pages[0];
  EXPECT_TRUE(Has(ranking, "3 Dateien, 2 ausgewertet, 1 abgewiesen; 1 Tag.")) << ranking;
  ASSERT_TRUE(Has(ranking, "1. ANNA.KV2")) << ranking;
  ASSERT_TRUE(Has(ranking, "2. HALB.KV2")) << ranking;
  EXPECT_LT(ranking.find("ANNA.KV2"), ranking.find("HALB.KV2"));
  EXPECT_TRUE(Has(ranking, "/k/KURZ.KV2: keine Tagesdatei: 3120 statt 7111 Bytes")) << ranking;
  // Each comparison plan with its days, below the ranking and above the refused files.
  EXPECT_TRUE(Has(ranking, "BESTA, Tag A bis Stunde 24: ANNA.KV2")) << ranking;
  EXPECT_TRUE(Has(ranking, "BESTB, Tag A bis Stunde 7: HALB.KV2")) << ranking;
  // A plan's note, such as a solver that gave up, stands with its plan.
  EXPECT_TRUE(Has(ranking, "Hinweis: der Löser brach ab; es gilt der Plan der Suche")) << ranking;
  EXPECT_GT(ranking.find("Hinweis:"), ranking.find("BESTB, Tag A"));
  EXPECT_EQ(ranking.find("Hinweis:"), ranking.rfind("Hinweis:"));
  EXPECT_LT(ranking.find("Vergleichspläne"), ranking.find("Nicht ausgewertet"));
  EXPECT_GT(ranking.find("Vergleichspläne"), ranking.find("2. HALB.KV2"));

  const evaluation::DayFigures& anna = result.ranking[0].review.figures;
  EXPECT_TRUE(pages[1].starts_with("ANNA.KV2")) << pages[1];
  EXPECT_TRUE(Has(pages[1], "gespeichert in Stunde 24, vollständig")) << pages[1];
  EXPECT_TRUE(Has(pages[1], evaluation::GermanNumber(anna.cost))) << pages[1];
  EXPECT_TRUE(Has(pages[1], evaluation::GermanNumber(anna.Score()))) << pages[1];
  EXPECT_TRUE(Has(pages[1], "Abnahme und Leistung")) << pages[1];
  EXPECT_TRUE(Has(pages[1], "Leistung der Kraftwerke")) << pages[1];
  EXPECT_TRUE(Has(pages[1], "Leistung im besten Plan")) << pages[1];
  EXPECT_TRUE(Has(pages[1], "Abstand zum besten Plan (BESTA): 0,0 %")) << pages[1];
  EXPECT_TRUE(Has(pages[1], "(höchstens 0,3 % über dem bestmöglichen Wert)")) << pages[1];
  // The debrief: against itself no hour cost more; every hour of the day in the table.
  EXPECT_TRUE(pages[2].starts_with("ANNA.KV2")) << pages[2];
  EXPECT_TRUE(Has(pages[2], "Nachbesprechung: Tag A gegen den besten Plan BESTA, Stunde 0 bis 24"))
      << pages[2];
  EXPECT_TRUE(Has(pages[2], "In keiner Stunde mehr als der beste Plan.")) << pages[2];
  EXPECT_TRUE(Has(pages[2], "Kraftwerk")) << pages[2];
  EXPECT_TRUE(Has(pages[2], "24 Uhr")) << pages[2];
  EXPECT_TRUE(pages[3].starts_with("HALB.KV2")) << pages[3];
  EXPECT_TRUE(Has(pages[3], "unvollständig: bewertet bis Stunde 7")) << pages[3];
  EXPECT_TRUE(Has(pages[4], "7 Uhr")) << pages[4];
  EXPECT_FALSE(Has(pages[4], "8 Uhr")) << pages[4];
}

// A chart's scale ends where the plants' outputs can: a day of 10^12 MW takes as long to draw
// as any other.
TEST(PdfReport, ChartsClampToTheirScale) {
  evaluation::ClassEvaluation result;
  core::DayState huge = evaltest::EndedDay({0.4, 0.6, 0.2});
  huge.demand[5] = 1e12;
  huge.totalOutput[6] = -1e12;
  huge.output[7][core::kK1] = 1e30;
  AddDay(result, "RIESE.KV2", huge);
  kvtest::TempDir folder;
  const std::vector<std::uint8_t> pdf = evaluation::PdfReport(result);
  ASSERT_FALSE(pdf.empty());
  EXPECT_LT(pdf.size(), 1000000u);
}

TEST(PdfReport, ARankingLongerThanAPageGoesOnTheNextWithItsHeadings) {
  evaluation::ClassEvaluation result;
  const core::DayState day = evaltest::EndedDay({0.5, 0.3});
  constexpr int kDays = 75;
  for (int i = 1; i <= kDays; ++i) AddDay(result, Name(i), day, false);
  kvtest::TempDir folder;
  const std::vector<std::string> pages = Pages(result, folder);
  ASSERT_EQ(pages.size(), 2u + 2 * kDays);
  // The first rows fill the first page, the rest follow on the second, each row once.
  int onFirstPage = 0;
  while (onFirstPage < kDays && Has(pages[0], Name(onFirstPage + 1))) ++onFirstPage;
  EXPECT_GT(onFirstPage, 40);
  EXPECT_LT(onFirstPage, kDays);
  for (int i = 1; i <= kDays; ++i) {
    const std::size_t page = i <= onFirstPage ? 0 : 1;
    EXPECT_TRUE(Has(pages[page], std::to_string(i) + ". " + Name(i))) << Name(i);
    EXPECT_FALSE(Has(pages[1 - page], std::to_string(i) + ". " + Name(i))) << Name(i);
  }
  EXPECT_TRUE(Has(pages[1], "Rang")) << pages[1];
  // The plan's days, wrapped to the page: every name once more on the second page.
  for (int i = 1; i <= kDays; ++i) {
    EXPECT_TRUE(Has(pages[1], Name(i) + (i < kDays ? "," : ""))) << Name(i);
  }
  EXPECT_TRUE(pages[2].starts_with(Name(1))) << pages[2];
  EXPECT_TRUE(pages.back().starts_with(Name(kDays))) << pages.back();
}

}  // namespace
