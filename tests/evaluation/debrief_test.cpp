// The debrief of a day against the best plan: figures, plants and hours of both, and the
// sentences of the costliest hours.
#include "evaluation/debrief.h"

#include <gtest/gtest.h>

#include "core/day_rules.h"
#include "tests/evaluation/played_days.h"

namespace {

using core::kGT;
using core::kK1;

// A day up to hour 8 in which only KE and LW run, 1 140 MW against the demand of each hour.
core::DayState IdleDay() {
  core::DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  core::BalanceHourZero(day);
  for (int k = 1; k <= 8; ++k) {
    day.output[k] = day.output[0];
    day.plan[k] = day.plan[0];
    day.totalOutput[k] = 1140;
    day.demand[k] = 1140;
  }
  day.hour = 8;
  return day;
}

struct Pair {
  core::DayState pupil = IdleDay();
  core::DayState best = IdleDay();
};

// At 8 the demand is 2 531 MW: the pupil delivers 1 140, the best plan has had K1 planned since
// 6, which delivers 300 from 8 on. At 3 the pupil runs GT at 100 MW for nothing.
Pair CraftedPair() {
  Pair pair;
  for (core::DayState* day : {&pair.pupil, &pair.best}) day->demand[8] = 2531;
  for (int k = 6; k <= 8; ++k) pair.best.plan[k][kK1] = 300;
  pair.best.output[8][kK1] = 300;
  pair.best.totalOutput[8] = 1440;
  pair.pupil.output[3][kGT] = pair.pupil.plan[3][kGT] = 100;
  pair.pupil.totalOutput[3] = 1240;
  return pair;
}

TEST(Debrief, TheCostliestHoursSayWhatHappenedAndWhatTheBestPlanDid) {
  const Pair pair = CraftedPair();
  const std::vector<std::string> sentences = evaluation::DebriefSentences(pair.pupil, pair.best, 8);
  // Hour 8 costs the pupil 60 × 1 391 MW (the best plan 60 × 1 091 MW and K1); hour 3 the
  // turbines' cost and 100 MW of surplus.
  // The best plan's start-up hours 6 and 7 cost more than the pupil's, so they are no lesson.
  EXPECT_EQ(sentences,
            (std::vector<std::string>{
                "Um 8 Uhr fehlten 1 391 MW; das kostete 83 460. Der beste Plan hatte K1 schon um "
                "6 Uhr angefahren.",
                "Um 3 Uhr kosteten die Kraftwerke 17 700, im besten Plan 11 300. Der beste Plan "
                "kam ohne GT aus."}));
}

TEST(Debrief, FiguresPlantsAndHoursOfBothDays) {
  const Pair pair = CraftedPair();
  const evaluation::Debrief debrief = evaluation::MakeDebrief(pair.pupil, pair.best, 8);
  EXPECT_DOUBLE_EQ(debrief.pupil.shortfall, 83460);
  EXPECT_DOUBLE_EQ(debrief.pupil.surplus, 700);
  EXPECT_DOUBLE_EQ(debrief.best.shortfall, 60 * 1091);
  ASSERT_EQ(debrief.hours.size(), 9u);
  // Each hour's parts add up to the day's figures.
  double pupil = 0;
  double best = 0;
  for (const evaluation::DebriefHour& hour : debrief.hours) {
    pupil += hour.pupil.figures.Score();
    best += hour.best.figures.Score();
  }
  EXPECT_DOUBLE_EQ(pupil, debrief.pupil.Score());
  EXPECT_DOUBLE_EQ(best, debrief.best.Score());
  EXPECT_DOUBLE_EQ(debrief.hours[8].pupil.output, 1140);
  EXPECT_DOUBLE_EQ(debrief.hours[8].best.output, 1440);
  // K1 planned three hours, two of them starting (3 500 each), then 300 MW at 20 per kWh.
  ASSERT_EQ(debrief.plants.size(), 9u);
  const evaluation::DebriefPlant& k1 = debrief.plants[kK1 - 1];
  EXPECT_EQ(k1.code, "K1");
  EXPECT_DOUBLE_EQ(k1.bestEnergy, 300);
  EXPECT_DOUBLE_EQ(k1.pupilEnergy, 0);
  EXPECT_DOUBLE_EQ(k1.bestCost, 2 * 3500 + 20 * 300);
  EXPECT_DOUBLE_EQ(k1.pupilCost, 0);
  double plantCosts = 0;
  for (const evaluation::DebriefPlant& plant : debrief.plants) plantCosts += plant.bestCost;
  EXPECT_DOUBLE_EQ(plantCosts, debrief.best.cost);
  EXPECT_EQ(debrief.sentences.size(), 2u);
}

// A played day against itself has nothing to tell; against an idle day at most three hours.
TEST(Debrief, AtMostThreeSentencesAndNoneForTheSameDay) {
  const core::DayState played = evaluation_test::PlayDay(5, core::kLastHour).day;
  EXPECT_TRUE(evaluation::DebriefSentences(played, played, core::kLastHour).empty());
  evaluation::DayConditions conditions = evaluation::ConditionsOf(played);
  const core::DayState idle = evaluation::ReplayDay(conditions, [](const core::DayState&) {
                                return std::vector<evaluation::PlantEntry>{};
                              }).day;
  const std::vector<std::string> sentences =
      evaluation::DebriefSentences(idle, played, core::kLastHour);
  ASSERT_EQ(sentences.size(), 3u);
  for (const std::string& sentence : sentences) {
    EXPECT_TRUE(sentence.starts_with("Um ")) << sentence;
    EXPECT_NE(sentence.find(". Der beste Plan "), std::string::npos) << sentence;
  }
}

}  // namespace
