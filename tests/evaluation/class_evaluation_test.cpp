// The class as a whole: days grouped by their demand curves, each measured against the best
// plan for its own conditions, found once for all the days that share them, and ranked.
#include "evaluation/class_evaluation.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

// Draws of a demand curve: the first 100 vary it in pairs, the rest give the river output.
std::vector<double> DemandDraws(double a, double b, std::vector<double> rest) {
  std::vector<double> draws;
  for (int pair = 0; pair < 50; ++pair) draws.insert(draws.end(), {a, b});
  draws.insert(draws.end(), rest.begin(), rest.end());
  return draws;
}

evaluation::ClassEvaluation EvaluateFolder(const kvtest::TempDir& folder, unsigned threads,
                                           const evaluation::PlanSearch& search = {}) {
  std::vector<std::string> notes;
  return evaluation::EvaluateClass(evaluation::ListDayFiles({folder.Path()}, notes), {}, threads,
                                   search);
}

const evaluation::EvaluatedDay& DayOf(const evaluation::ClassEvaluation& result,
                                      const std::string& name) {
  for (const evaluation::EvaluatedDay& day : result.ranking) {
    if (result.FileOf(day).name == name) return day;
  }
  ADD_FAILURE() << name << " not evaluated";
  return result.ranking.front();
}

TEST(ClassEvaluation, DaysWithTheSameDemandCurveFormOneGroup) {
  // The first 100 draws vary the demand curve in pairs; the rest give the run-of-river output.
  std::vector<double> first;
  std::vector<double> other;
  for (int pair = 0; pair < 50; ++pair) {
    first.insert(first.end(), {0.3, 0.6});
    other.insert(other.end(), {0.6, 0.3});
  }
  std::vector<double> firstAgain = first;
  first.push_back(0.2);
  firstAgain.push_back(0.9);
  other.push_back(0.2);
  kvtest::TempDir folder;
  folder.WriteFile("A1.KV2", evaltest::ImageText(evaltest::EndedDay(first)));
  folder.WriteFile("A2.KV2", evaltest::ImageText(evaltest::EndedDay(other)));
  folder.WriteFile("A3.KV2", evaltest::ImageText(evaltest::EndedDay(firstAgain, 300)));
  std::vector<std::string> notes;
  const evaluation::ClassEvaluation result = evaluation::EvaluateClass(
      evaluation::ListDayFiles({folder.Path()}, notes), {}, 1, evaltest::MeritOrderSearch());
  ASSERT_EQ(result.ranking.size(), 3u);
  EXPECT_EQ(result.groups, 2);
  std::map<std::string, std::string> groupOf;
  for (const auto& day : result.ranking) {
    groupOf[result.FileOf(day).name] = evaluation::GroupName(day.group);
  }
  EXPECT_EQ(groupOf, (std::map<std::string, std::string>{
                         {"A1.KV2", "A"}, {"A2.KV2", "B"}, {"A3.KV2", "A"}}));
}

// A pupil at or beyond the best plan found is as good as it, at 0 %, never at a negative
// distance.
TEST(ClassEvaluation, AtOrBeyondTheBestPlanTheDistanceIsZero) {
  const struct {
    double score;
    bool asGood;
    double shown;
  } cases[] = {{1000, true, 0}, {990, true, 0}, {1000.5, false, 0.05}, {1100, false, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(evaluation::IsAsGoodAsBest(c.score, 1000), c.asGood) << c.score;
    EXPECT_DOUBLE_EQ(evaluation::ShownDistancePercent(c.score, 1000), c.shown) << c.score;
  }
  EXPECT_DOUBLE_EQ(evaluation::DistancePercent(990, 1000), -1);
}

TEST(ClassEvaluation, GroupNamesRunFromAToZThenTwoLetters) {
  EXPECT_EQ(evaluation::GroupName(0), "A");
  EXPECT_EQ(evaluation::GroupName(25), "Z");
  EXPECT_EQ(evaluation::GroupName(26), "AA");
  EXPECT_EQ(evaluation::GroupName(27), "AB");
  EXPECT_EQ(evaluation::GroupName(26 + 26 * 26), "AAA");
}

TEST(ClassEvaluation, DaysOfTheSameConditionsShareOneBestPlan) {
  const core::DayState day = evaltest::EndedDay(DemandDraws(0.3, 0.6, {0.2, 0.7}), 300);
  const core::DayState half = evaltest::SavedDuringHour(day, 7);
  kvtest::TempDir folder;
  folder.WriteFile("ANNA.KV2", evaltest::ImageText(day));
  folder.WriteFile("ANNE.KV2", evaltest::ImageText(day));
  folder.WriteFile("HALB.KV2", evaltest::ImageText(half));
  // Saved during hour 24, before the last pass: the same day, complete.
  folder.WriteFile("LETZT.KV2", evaltest::ImageText(evaltest::SavedDuringHour(day, 24)));
  folder.WriteFile("OTTO.KV2",
                   evaltest::ImageText(evaltest::EndedDay(DemandDraws(0.6, 0.3, {0.5}))));
  const evaluation::ClassEvaluation result = EvaluateFolder(folder, 1);
  ASSERT_EQ(result.ranking.size(), 5u);
  // The copy shares ANNA's plan; the day saved at hour 7 is the same day, judged over fewer
  // hours, so it has a plan of its own.
  ASSERT_EQ(result.references.size(), 3u);
  const evaluation::EvaluatedDay& anna = DayOf(result, "ANNA.KV2");
  const evaluation::EvaluatedDay& halb = DayOf(result, "HALB.KV2");
  EXPECT_EQ(DayOf(result, "ANNE.KV2").reference, anna.reference);
  EXPECT_EQ(DayOf(result, "LETZT.KV2").reference, anna.reference);
  EXPECT_TRUE(DayOf(result, "LETZT.KV2").review.complete);
  // Identical days share a rank.
  EXPECT_EQ(DayOf(result, "ANNE.KV2").rank, anna.rank);
  EXPECT_EQ(DayOf(result, "LETZT.KV2").rank, anna.rank);
  EXPECT_NE(halb.reference, anna.reference);
  EXPECT_EQ(halb.group, anna.group);
  EXPECT_NE(DayOf(result, "OTTO.KV2").group, anna.group);
  EXPECT_EQ(result.ReferenceOf(halb).conditions.lastHour, 7);
  EXPECT_EQ(result.ReferenceOf(anna).conditions.lastHour, 24);
  // No played day beats the best plan for its conditions; the complete days come first, by
  // their distance to it, the incomplete one last.
  for (const evaluation::EvaluatedDay& d : result.ranking) {
    EXPECT_GE(d.distance, -1e-9) << result.FileOf(d).name;
    EXPECT_LE(result.ReferenceOf(d).Optimum(), d.review.figures.Score() + 1e-6);
  }
  for (std::size_t i = 1; i + 1 < result.ranking.size(); ++i) {
    EXPECT_LE(result.ranking[i - 1].distance, result.ranking[i].distance);
  }
  EXPECT_EQ(result.FileOf(result.ranking.back()).name, "HALB.KV2");
}

// The merit-order plans, which take no time limit, so that both runs must agree exactly.
TEST(ClassEvaluation, PlansSearchedSideBySideEqualThoseSearchedOneAfterTheOther) {
  kvtest::TempDir folder;
  const double firstDraws[][2] = {{0.3, 0.6}, {0.6, 0.3}, {0.5, 0.5}, {0.2, 0.9}, {0.9, 0.1}};
  for (const auto& draws : firstDraws) {
    folder.WriteFile(
        std::to_string(static_cast<int>(draws[0] * 10)) + ".KV2",
        evaltest::ImageText(evaltest::EndedDay(DemandDraws(draws[0], draws[1], {0.4}))));
  }
  const evaluation::ClassEvaluation alone = EvaluateFolder(folder, 1, evaltest::MeritOrderSearch());
  const evaluation::ClassEvaluation together =
      EvaluateFolder(folder, 4, evaltest::MeritOrderSearch());
  ASSERT_EQ(alone.references.size(), 5u);
  ASSERT_EQ(together.references.size(), 5u);
  for (std::size_t r = 0; r < 5; ++r) {
    EXPECT_EQ(together.references[r].best.plan.day, alone.references[r].best.plan.day) << r;
    EXPECT_EQ(together.references[r].meritOrder.day, alone.references[r].meritOrder.day) << r;
  }
  for (std::size_t d = 0; d < 5; ++d) {
    EXPECT_EQ(together.ranking[d].file, alone.ranking[d].file) << d;
    EXPECT_EQ(together.ranking[d].distance, alone.ranking[d].distance) << d;
  }
}

// Days decoded elsewhere come with their entries: they are checked as read ones, never read
// from the path that names them.
TEST(ClassEvaluation, ADayThatComesWithItsEntryIsCheckedNotRead) {
  const core::DayState day = evaltest::EndedDay(DemandDraws(0.3, 0.6, {0.4}));
  core::DayState huge = day;
  huge.totalOutput[3] = 1e12;
  std::vector<evaluation::DayFile> files = {{"/nirgends/ANNA", "ANNA", "", day},
                                            {"/nirgends/RIESE", "RIESE", "", huge}};
  const evaluation::ClassEvaluation result =
      evaluation::EvaluateClass(std::move(files), {}, 1, evaltest::MeritOrderSearch());
  ASSERT_EQ(result.ranking.size(), 1u);
  EXPECT_EQ(result.FileOf(result.ranking[0]).name, "ANNA");
  EXPECT_EQ(result.files[1].refusal,
            "Gesamt-Leistung 1,0·10¹² MW in Stunde 3 liegt außerhalb dessen, was der Simulator "
            "erzeugt");
}

}  // namespace
