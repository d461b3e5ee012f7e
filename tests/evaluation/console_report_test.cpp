// The terminal table with the distance to the optimum, and the lines that name each best plan
// with its bound and the merit-order plan.
#include "evaluation/console_report.h"

#include <gtest/gtest.h>

namespace {

evaluation::DayReference Reference(double optimum, double bound, double meritOrder) {
  evaluation::DayReference reference;
  reference.best.plan.figures = {optimum, 0, 0, 0};
  reference.best.lowerBound = bound;
  reference.best.optimised = true;
  reference.meritOrder.figures = {meritOrder, 0, 0, 0};
  return reference;
}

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
  evaluation::DayReference withoutSolver = Reference(600000, 0, 600000);
  withoutSolver.best.optimised = false;
  EXPECT_EQ(evaluation::OptimumText(withoutSolver),
            "kein Optimierer in diesem Programm: verglichen mit dem Merit-Order-Plan, 600 000");
  EXPECT_EQ(evaluation::MeritOrderText(Reference(1000000, 990000, 1053000)),
            "Merit-Order-Plan: 1 053 000 (+5,3 %)");
}

TEST(ConsoleReport, TheTableShowsTheDistanceAndEachPlanItsDays) {
  evaluation::ClassEvaluation result;
  result.files = {{"/k/ANNA.KV2", "ANNA.KV2", "", {}},
                  {"/k/BEN.KV2", "BEN.KV2", "", {}},
                  {"/k/HALB.KV2", "HALB.KV2", "", {}}};
  result.references = {Reference(1000000, 997000, 1100000), Reference(80000, 80000, 90000)};
  result.references[0].conditions.lastHour = 24;
  result.references[1].conditions.lastHour = 7;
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
    day.review.figures = {d.score, 0, 0, 0};
    result.ranking.push_back(day);
  }
  result.groups = 1;
  const std::string report = evaluation::ConsoleReport(result);
  const std::string heading = report.substr(0, report.find('\n'));
  EXPECT_NE(heading.find("Summe  Abstand    Optimum  Merit-Order"), std::string::npos) << heading;
  EXPECT_NE(report.find("1 125 000  +12,5 %  1 000 000    1 100 000"), std::string::npos) << report;
  EXPECT_NE(report.find("1 000 000    0,0 %  1 000 000    1 100 000"), std::string::npos) << report;
  EXPECT_NE(report.find("BESTA, Tag A bis Stunde 24: BEN.KV2, ANNA.KV2\n"
                        "  Optimum: 1 000 000 (höchstens 0,4 % über dem bestmöglichen Wert); "
                        "Merit-Order-Plan: 1 100 000 (+10,0 %)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("BESTB, Tag A bis Stunde 7: HALB.KV2\n"
                        "  Optimum: 80 000 (bestmöglicher Wert); Merit-Order-Plan: 90 000 "
                        "(+12,5 %)\n"),
            std::string::npos)
      << report;
}

}  // namespace
