// The terminal table with the distance to the optimum, and the lines that name each best plan
// with its bound and the merit-order plan.
#include "evaluation/console_report.h"

#include <gtest/gtest.h>

#include "evaluation/text_table.h"

namespace {

// Results are filled in by hand and the German text made from them is compared, so no solver and
// no day file is needed. Reference supplies the optimum, its lower bound and the merit-order plan.
// OptimumText and MeritOrderText are checked on such a reference alone. For whole reports the
// evaluated days point to files and references by index, go through RankDays for their order and
// ranks, and then to ConsoleReport.
evaluation::DayReference Reference(double optimum, double bound, double meritOrder) {
  evaluation::DayReference reference;
  // The four figures are cost, surplus, shortfall and demand. With both penalties at zero the
  // score equals the cost, so the number passed in is the one printed.
  reference.best.plan.figures = {optimum, 0, 0, 0};
  reference.best.lowerBound = bound;
  reference.best.optimised = true;
  reference.meritOrder.figures = {meritOrder, 0, 0, 0};
  return reference;
}

// The percentage is the optimum's excess over the bound, relative to the bound. An exact 0.3 %
// must stay 0,3 although the division can leave a tiny excess, while 0.004 % becomes 0,01 and not
// zero. Only a bound equal to the optimum earns the wording without a percentage.
TEST(ConsoleReport, TheOptimumSaysHowFarItMayLieAboveTheBestPossibleValue) {
  const struct {
    double optimum, bound;
    const char* text;
  } cases[] = {
      // 0.25 % above the bound: rounded up, so that "höchstens" holds.
      {1234567, 1234567 / 1.0025,
       "Optimum: 1 234 567 (höchstens 0,3 % über dem bestmöglichen Wert)"},
      {1000000, 1000000 / 1.003,
       "Optimum: 1 000 000 (höchstens 0,3 % über dem bestmöglichen Wert)"},
      // Below 0.1 % two decimals.
      {500000, 500000 / 1.00004, "Optimum: 500 000 (höchstens 0,01 % über dem bestmöglichen Wert)"},
      {500000, 500000 / 1.0006, "Optimum: 500 000 (höchstens 0,06 % über dem bestmöglichen Wert)"},
      {500000, 500000, "Optimum: 500 000 (bestmöglicher Wert)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(evaluation::OptimumText(Reference(c.optimum, c.bound, 0)), c.text) << c.text;
  }
  // A bound of 0 comes with optimised = false. The text then has to name the merit-order plan as
  // the yardstick and give no percentage.
  evaluation::DayReference withoutSolver = Reference(600000, 0, 600000);
  withoutSolver.best.optimised = false;
  EXPECT_EQ(evaluation::OptimumText(withoutSolver),
            "kein Optimierer in diesem Programm: verglichen mit dem Merit-Order-Plan, 600 000");
  // The surcharge is measured against the optimum, not the bound: 1 053 000 / 1 000 000 gives +5,3
  // %, whereas 990 000 would give +6,4 %.
  EXPECT_EQ(evaluation::MeritOrderText(Reference(1000000, 990000, 1053000)),
            "Merit-Order-Plan: 1 053 000 (+5,3 %)");
}

TEST(ConsoleReport, TheTableShowsTheDistanceAndEachPlanItsDays) {
  evaluation::ClassEvaluation result;
  result.files = {{"/k/ANNA.KV2", "ANNA.KV2", "", {}, {}},
                  {"/k/BEN.KV2", "BEN.KV2", "", {}, {}},
                  {"/k/HALB.KV2", "HALB.KV2", "", {}, {}}};
  // The first bound leaves 3000 / 997000 = 0.301 %, which rounds up to the 0,4 % expected below.
  // The second bound equals its optimum.
  result.references = {Reference(1000000, 997000, 1100000), Reference(80000, 80000, 90000)};
  result.references[0].conditions.lastHour = 24;
  result.references[1].conditions.lastHour = 7;
  // Both indices point into result.files and result.references. The distances match the scores: 1
  // 125 000 is 12.5 % above 1 000 000, and 88 000 is 10 % above 80 000.
  const struct {
    std::size_t file, reference;
    double score, distance;
    bool complete;
  } days[] = {{1, 0, 1000000, 0, true}, {0, 0, 1125000, 12.5, true}, {2, 1, 88000, 10, false}};
  for (const auto& d : days) {
    evaluation::EvaluatedDay day;
    day.file = d.file;
    day.reference = d.reference;
    day.distance = d.distance;
    day.review.complete = d.complete;
    day.review.savedHour = d.complete ? 24 : 7;
    day.review.judgedHour = day.review.savedHour;
    day.review.figures = {d.score, 0, 0, 0};
    // Set by hand here. Only BEN has distance 0, so only BEN may get the line "so gut wie der
    // beste gefundene Plan".
    day.asGoodAsBest = d.distance == 0;
    result.ranking.push_back(day);
  }
  evaluation::RankDays(result.ranking);
  result.groups = 1;
  const std::string report = evaluation::ConsoleReport(result, {.wide = true});
  const std::string heading = report.substr(0, report.find('\n'));
  EXPECT_NE(heading.find("Summe  Abstand    Optimum  Merit-Order"), std::string::npos) << heading;
  EXPECT_NE(report.find("1 125 000  +12,5 %  1 000 000    1 100 000"), std::string::npos) << report;
  EXPECT_NE(report.find("1 000 000    0,0 %  1 000 000    1 100 000"), std::string::npos) << report;
  // Lines wider than 80 columns go on indented.
  EXPECT_NE(report.find("BESTA, Tag A bis Stunde 24: BEN.KV2, ANNA.KV2\n"
                        "  Optimum: 1 000 000 (höchstens 0,4 % über dem bestmöglichen Wert);\n"
                        "    Merit-Order-Plan: 1 100 000 (+10,0 %)\n"),
            std::string::npos)
      << report;
  // This pair of texts takes 74 columns and stays on one line; the pair for BESTA would need 105
  // and is broken after the semicolon.
  EXPECT_NE(report.find("BESTB, Tag A bis Stunde 7: HALB.KV2\n"
                        "  Optimum: 80 000 (bestmöglicher Wert); Merit-Order-Plan: 90 000 "
                        "(+12,5 %)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("BEN.KV2: so gut wie der beste gefundene Plan (Summe 1 000 000)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("HALB.KV2: unvollständig, gespeichert in Stunde 7; bewertet bis Stunde 7"),
            std::string::npos);
}

// Without --wide the table fits 80 columns, a long name cut in its middle; the days not begun
// and the refused files follow, their names shown escaped.
TEST(ConsoleReport, TheNarrowTableFitsEightyColumns) {
  evaluation::ClassEvaluation result;
  const std::string longName = "2026-12-31_10-19-13-schulrechner-raum-204.KV2";
  // Index 0 is ranked, index 1 is listed in notBegun and index 2 has a refusal, so each file lands
  // in a different part of the report. The third path holds a raw escape byte, which the report
  // itself has to escape.
  result.files = {{"/k/" + longName, longName, "", {}},
                  {"/k/NULL.KV2", "NULL.KV2", "", {}},
                  {"/k/\x1b[2J.KV2", "\\x1b[2J.KV2", "keine Tagesdatei: 3 statt 7111 Bytes", {}}};
  result.references = {Reference(1234567, 1234567, 1300000)};
  result.notBegun = {1};
  evaluation::EvaluatedDay day;
  day.review.complete = true;
  day.review.savedHour = day.review.judgedHour = 24;
  day.review.figures = {1234567, 12345, 83460, 0};
  // The report prints this stored distance and does not derive it: 1 330 372 against 1 234 567
  // would be about 7.8 %.
  day.distance = 12.5;
  result.ranking = {day};
  evaluation::RankDays(result.ranking);
  const std::string report = evaluation::ConsoleReport(result);
  std::size_t start = 0;
  for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    // The width is counted in columns, not bytes, because "…" and the umlauts take several bytes
    // in UTF-8.
    EXPECT_LE(evaluation::TextWidth(report.substr(start, end - start)), 80u)
        << report.substr(start, end - start);
  }
  // The sum is 1 234 567 + 12 345 + 83 460 = 1 330 372. The name keeps its first seven and last
  // seven characters around the ellipsis, 15 columns in all.
  EXPECT_NE(report.find("  1.  2026-12…204.KV2  A      24  1 234 567  12 345   83 460  1 330 372"
                        "  +12,5 %\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Nicht bewertet, nicht begonnen (gespeichert in Stunde 0):\n  NULL.KV2\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("  /k/\\x1b[2J.KV2: keine Tagesdatei"), std::string::npos) << report;
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
}

// Days of the same standing share a rank; the next one counts on.
TEST(ConsoleReport, IdenticalDaysShareARank) {
  std::vector<evaluation::EvaluatedDay> days(4);
  // 2.5 and 2.5001 differ by too little to count as different standings, so files 0 and 3 must
  // share a rank.
  const double distances[] = {2.5, 0, 0, 2.5001};
  for (std::size_t i = 0; i < days.size(); ++i) {
    days[i].file = i;
    days[i].review.complete = true;
    days[i].distance = distances[i];
    // The scores all differ, which shows that a shared rank follows from the distance and not from
    // equal figures.
    days[i].review.figures = {1000 + static_cast<double>(i), 0, 0, 0};
  }
  evaluation::RankDays(days);
  std::vector<std::size_t> files;
  std::vector<std::size_t> ranks;
  for (const auto& day : days) {
    files.push_back(day.file);
    ranks.push_back(day.rank);
  }
  EXPECT_EQ(files, (std::vector<std::size_t>{1, 2, 0, 3}));
  // Two days hold rank 1, so the next rank is 3 and not 2.
  EXPECT_EQ(ranks, (std::vector<std::size_t>{1, 1, 3, 3}));
}

}  // namespace
