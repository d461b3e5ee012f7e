// The review of one day: figures recomputed up to the hour it was saved at, complete or not,
// the largest gaps and the breakdowns.
#include "evaluation/day_review.h"

#include <gtest/gtest.h>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

using core::kK3;
using core::kKE;
using core::kLW;

// A day saved at hour 4: KE delivers 1100 MW and LW 40 MW every hour; a cold K3 is planned at
// 600 MW from hour 0, delivers nothing in hours 0 to 2 while it starts and 600 MW from hour 3.
// Hour 1 has a surplus of 10 MW, hour 2 a shortfall of 10 MW. The later hours hold values that
// must not count (but no LW plan at hour 24, which would make the day one that holds every hour).
core::DayState CraftedDay() {
  core::DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  core::BalanceHourZero(day);
  for (int h = 0; h <= core::kLastHour + 1; ++h) {
    day.output[h][kKE] = day.plan[h][kKE] = 1100;
    day.output[h][kLW] = 40;
    day.plan[h][kLW] = h < core::kLastHour ? 40 : 0;
    day.plan[h][kK3] = 600;
    day.output[h][kK3] = h >= 3 ? 600 : 0;
    day.totalOutput[h] = 1140 + day.output[h][kK3];
    day.demand[h] = h > 4 ? 9999 : day.totalOutput[h];
  }
  day.demand[1] -= 10;
  day.demand[2] += 10;
  day.hour = 4;
  return day;
}

TEST(DayReview, RecomputesTheWorkedFiguresUpToTheSavedHour) {
  const evaluation::DayReview review = evaluation::ReviewDay(CraftedDay());
  EXPECT_EQ(review.savedHour, 4);
  EXPECT_FALSE(review.complete);
  // KE: 10 × 0.7 × 1100 + 10 × 0.3 × 1200 = 11300 per hour; K3: 7500 in each of the three
  // hours of its start, then 28 × 0.7 × 600 + 28 × 0.3 × 600 = 16800 per hour.
  EXPECT_DOUBLE_EQ(review.figures.cost, 5 * 11300 + 3 * 7500 + 2 * 16800);
  EXPECT_DOUBLE_EQ(review.figures.surplus, 70);
  EXPECT_DOUBLE_EQ(review.figures.shortfall, 600);
  EXPECT_DOUBLE_EQ(review.figures.demand, 1140 + 1130 + 1150 + 1740 + 1740);
  EXPECT_DOUBLE_EQ(review.figures.Score(), 112600 + 70 + 600);
  EXPECT_EQ(review.largestSurplus.hour, 1);
  EXPECT_DOUBLE_EQ(review.largestSurplus.megawatts, 10);
  EXPECT_EQ(review.largestShortfall.hour, 2);
  EXPECT_DOUBLE_EQ(review.largestShortfall.megawatts, 10);
  EXPECT_FALSE(review.storedDiffering);  // an incomplete day has no results to compare
}

TEST(DayReview, HourZeroAloneCostsTheNuclearPlant) {
  core::DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  core::BalanceHourZero(day);
  const evaluation::DayReview review = evaluation::ReviewDay(day);
  EXPECT_EQ(review.savedHour, 0);
  EXPECT_TRUE(evaluation::IsNotBegun(day));
  EXPECT_DOUBLE_EQ(review.figures.cost, 11300);
  EXPECT_DOUBLE_EQ(review.figures.Score(), 11300);
  EXPECT_EQ(review.largestShortfall.hour, -1);
  EXPECT_EQ(review.largestSurplus.hour, -1);
  // The score is the built-in tables', whatever the file's say.
  day.costPerKwh[kKE] = 1;
  day.maxPower[kKE] = 1;
  EXPECT_DOUBLE_EQ(evaluation::ReviewDay(day).figures.cost, 11300);
}

// A day run by the core's rules, hour by hour, up to `passes` passes.
core::DayState RunDay(int passes, std::vector<double> draws) {
  core_test::CyclingRandom random(std::move(draws));
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  day.plan[0][core::kK1] = 300;
  for (int pass = 0; pass < passes; ++pass) {
    core::RunHourPass(day, random, sound);
    if (day.hour < core::kLastHour) ++day.hour;
  }
  return day;
}

TEST(DayReview, ADaySavedAtHourSevenIsJudgedUpToHourSeven) {
  const core::DayState day = RunDay(7, {0.4, 0.6});
  ASSERT_EQ(day.hour, 7);
  const evaluation::DayReview review = evaluation::ReviewDay(day);
  EXPECT_EQ(review.savedHour, 7);
  EXPECT_FALSE(review.complete);
  double demand = 0;
  for (int h = 0; h <= 7; ++h) demand += day.demand[h];
  EXPECT_DOUBLE_EQ(review.figures.demand, demand);
  EXPECT_LT(review.figures.demand, evaluation::ReviewDay(RunDay(25, {0.4, 0.6})).figures.demand);
}

// A day that holds every hour's values is complete and judged up to 24, whatever its hour field
// says; one saved at 23 is not.
TEST(DayReview, EveryHoursValuesMakeADayComplete) {
  const core::DayState atHour23 = RunDay(23, {0.4, 0.6});
  ASSERT_EQ(atHour23.hour, 23);
  EXPECT_FALSE(evaluation::IsCompleteDay(atHour23));
  EXPECT_EQ(evaluation::ReviewDay(atHour23).judgedHour, 23);

  // Saved during hour 24, before the last W: every scored value is there, the results are not.
  const core::DayState atHour24 = RunDay(24, {0.4, 0.6});
  ASSERT_EQ(atHour24.hour, 24);
  const evaluation::DayReview during24 = evaluation::ReviewDay(atHour24);
  EXPECT_TRUE(during24.complete);
  EXPECT_EQ(during24.judgedHour, 24);
  EXPECT_FALSE(evaluation::HoldsResults(atHour24));
  EXPECT_FALSE(during24.storedDiffering);  // nothing stored to differ
  core::DayState lowHour = atHour24;
  lowHour.hour = 10;
  EXPECT_TRUE(evaluation::IsCompleteDay(lowHour));
  EXPECT_DOUBLE_EQ(evaluation::ReviewDay(lowHour).figures.Score(), during24.figures.Score());
  EXPECT_FALSE(evaluation::IsNotBegun(lowHour));

  core::DayState ended = RunDay(25, {0.4, 0.6});
  core::ComputeDayResults(ended);
  const evaluation::DayReview review = evaluation::ReviewDay(ended);
  EXPECT_TRUE(review.complete);
  EXPECT_EQ(review.savedHour, 24);
  EXPECT_FALSE(review.storedDiffering);
  EXPECT_DOUBLE_EQ(review.figures.Score(),
                   ended.totalCost + ended.surplusPenalty + ended.shortfallPenalty);
  EXPECT_DOUBLE_EQ(review.figures.Score(), during24.figures.Score());

  ended.totalCost += 500;
  const evaluation::DayReview changed = evaluation::ReviewDay(ended);
  ASSERT_TRUE(changed.storedDiffering);
  EXPECT_DOUBLE_EQ(changed.storedDiffering->cost, ended.totalCost);
  EXPECT_DOUBLE_EQ(changed.figures.cost, ended.totalCost - 500);
}

TEST(DayReview, NamesThePlantsThatBrokeDownAndTheHour) {
  // The start draws 100 numbers for the demand; then each pass draws for GT, GA, OE, K1, K2,
  // K3 and KE, then for LW. The fourth draw of pass 2 breaks K1 down, the seventh of pass 5 KE.
  constexpr std::size_t kStartDraws = 100;
  std::vector<double> draws(kStartDraws + 8 * 25, 0.5);
  draws[kStartDraws + 8 * 2 + 3] = 0.001;
  draws[kStartDraws + 8 * 5 + 6] = 0.001;
  core_test::CyclingRandom random(draws);
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  ASSERT_EQ(random.Draws(), kStartDraws);
  for (; day.hour < 10; ++day.hour) core::RunHourPass(day, random, sound);
  const evaluation::DayReview review = evaluation::ReviewDay(day);
  EXPECT_EQ(review.breakdowns, (std::vector<evaluation::PlantBreakdown>{{"K1", 2}, {"KE", 5}}));
}

}  // namespace
