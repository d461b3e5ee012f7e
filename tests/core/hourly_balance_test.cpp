/*
 * Checks how one hour's pass settles the next hour's outputs. BalanceHour compares the plants' sum
 * with the demand and lets a regulating plant close the gap, and RunPumpedStorage limits PS by its
 * reservoir. The tests stand at hour 9, fill in hour 10 by hand and read the results there. When
 * PS regulates, the gap becomes its plan of hour 9, which then passes through the reservoir limits
 * before the total is final.
 */
#include <gtest/gtest.h>

#include "core/day_rules.h"

namespace {

using core::DayState;

constexpr int kHour = 9;
constexpr int kNext = kHour + 1;

// Hour 9 of a day whose plants are set up; outputs of hour 10 and regulation to be filled in.
DayState DayAtHour() {
  DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  day.hour = kHour;
  day.selectedPlant = core::kPS;
  return day;
}

// The choice is written for hour 9, and the two carries bring its bounds and flag into force for
// hour 10. CanChooseAutoPlant is not asked, so GA can regulate here although SetUpPlants leaves it
// cold.
void Regulate(DayState& day, int plant) {
  day.selectedPlant = static_cast<std::int8_t>(plant);
  core::ChooseAutoPlant(day);
  core::CarryAutoSettings(day);
  core::CarryAutoFlags(day);
}

TEST(BalanceHour, WithoutRegulationTheTotalIsThePlainSum) {
  DayState day = DayAtHour();
  day.output[kNext] = {0, -140, 50, 0, 300, 0, 0, 0, 1100, 37};
  day.demand[kNext] = 1400;
  core::BalanceHour(day);
  EXPECT_EQ(day.totalOutput[kNext], 1347);
  EXPECT_EQ(day.balanceGap, 53);
  EXPECT_EQ(day.output[kNext][0], 0);
  EXPECT_EQ(day.autoPlantUsed, 0);
}

// The gap is taken with GA at its lower bound of 100. With 150 missing it is 50 and GA gives 150;
// with 400 missing GA stops at 300 and the hour stays 100 short.
TEST(BalanceHour, RegulatingPlantClosesTheGapWithinItsBounds) {
  const struct {
    double missing;  // demand minus the other plants' output
    double ga;
    double totalMinusDemand;
  } cases[] = {{50, 100, 50},    {150, 150, 0},   {300, 300, 0},
               {400, 300, -100}, {-30, 100, 130}, {100, 100, 0}};
  for (const auto& c : cases) {
    DayState day = DayAtHour();
    Regulate(day, core::kGA);
    day.output[kNext] = {0, 0, 0, 999, 0, 0, 0, 0, 1100, 37};  // GA's old value is replaced
    day.demand[kNext] = 1137 + c.missing;
    core::BalanceHour(day);
    EXPECT_EQ(day.output[kNext][core::kGA], c.ga) << c.missing;
    EXPECT_EQ(day.totalOutput[kNext] - day.demand[kNext], c.totalMinusDemand) << c.missing;
    EXPECT_EQ(day.balanceGap, c.missing - 100) << c.missing;
    EXPECT_EQ(day.autoPlantUsed, core::kGA);
  }
}

// A level of 1.0 yields 600 when generating, but pumping takes 840 to raise it by 1.0, up to 2.0.
// From 1.9 only 0.1 × 840 = 84 fits, so -420 becomes -84. Reaching either end, even exactly, sets
// the next plan to 0.
TEST(RunPumpedStorage, ReservoirLimitsGenerationAndPumping) {
  const struct {
    const char* what;
    double level;
    double plan;
    double output;
    double levelAfter;
    double planAfter;
  } cases[] = {
      {"generating", 1.0, 300, 300, 0.5, 300},
      {"idle", 1.3, 0, 0, 1.3, 0},
      {"runs empty exactly", 1.0, 600, 600, 0.0, 0},
      {"runs empty", 0.5, 600, 300, 0.0, 0},
      {"runs empty, the rest rounded", 0.2005, 300, 120, 0.0, 0},  // Round(120.3)
      {"empty", 0.0, 0, 0, 0.0, 0},
      {"pumping", 1.0, -420, -420, 1.5, -420},
      {"fills exactly", 1.5, -420, -420, 2.0, -420},
      {"overflows", 1.9, -420, -84, 2.0, 0},
      {"full", 2.0, -70, 0, 2.0, 0},
  };
  for (const auto& c : cases) {
    DayState day = DayAtHour();
    day.storageLevel[kHour] = c.level;
    day.plan[kHour][core::kPS] = c.plan;
    day.plan[kNext][core::kPS] = 999;  // stale; every branch writes the plan of the next hour
    core::RunPumpedStorage(day);
    EXPECT_EQ(day.output[kNext][core::kPS], c.output) << c.what;
    EXPECT_NEAR(day.storageLevel[kNext], c.levelAfter, 1e-12) << c.what;
    EXPECT_EQ(day.plan[kNext][core::kPS], c.planAfter) << c.what;
  }
}

// The level becomes exactly 2.0 even when the rest, 840 / 2048 = 0.41, rounds to an output of 0.
TEST(RunPumpedStorage, OverflowPumpsTheRoundedRest) {
  const struct {
    double level;
    double output;
  } cases[] = {
      {1.9, -84}, {1.95, -42}, {2.0 - 1.0 / 1024, -1}, {2.0 - 1.0 / 2048, 0}};  // 0.82, 0.41
  for (const auto& c : cases) {
    DayState day = DayAtHour();
    day.storageLevel[kHour] = c.level;
    day.plan[kHour][core::kPS] = -140;
    core::RunPumpedStorage(day);
    EXPECT_EQ(day.output[kNext][core::kPS], c.output) << c.level;
    EXPECT_EQ(day.storageLevel[kNext], 2.0);
  }
}

TEST(BalanceHour, RegulatingPumpedStorageRunsDry) {
  DayState day = DayAtHour();
  day.storageLevel[kHour] = 0.5;
  Regulate(day, core::kPS);
  day.output[kNext] = {0, 0, 0, 0, 0, 0, 0, 0, 1100, 37};
  day.demand[kNext] = 1737;  // asks 600 MW of PS
  core::BalanceHour(day);
  EXPECT_EQ(day.plan[kHour][core::kPS], 600) << "the regulated output is PS's request";
  EXPECT_EQ(day.output[kNext][core::kPS], 300);
  EXPECT_EQ(day.storageLevel[kNext], 0);
  // The sum takes the 300 that PS really delivers, 1137 + 300, not the 600 asked of it.
  EXPECT_EQ(day.totalOutput[kNext], 1437);
  EXPECT_EQ(day.plan[kNext][core::kPS], 0);
  // the regulation ends from the next hour on; the range in force for hour 10 stays
  EXPECT_EQ(day.autoPlant, 0);
  EXPECT_EQ(day.autoMaxSet[kNext], 0);
  EXPECT_FALSE(day.autoSet[kNext][core::kPS]);
  EXPECT_EQ(day.autoCodeSet[kNext].View(), "  ");
  EXPECT_EQ(day.autoMaxActive[kNext], 600);
  EXPECT_TRUE(day.autoActive[kNext][core::kPS]);
  EXPECT_EQ(day.autoPlantUsed, core::kPS);
}

// Regulation does not pump: PS's lower bound is 0, so a surplus of 20 stays in the total. With 700
// missing PS is capped at 600, which empties a level of 1.0.
TEST(BalanceHour, RegulatingPumpedStorageWithWaterLeft) {
  const struct {
    double missing;
    double ps;
    double level;
  } cases[] = {{250, 250, 1.0 - 250.0 / 600}, {-20, 0, 1.0}, {700, 600, 0.0}};
  for (const auto& c : cases) {
    DayState day = DayAtHour();
    day.storageLevel[kHour] = 1.0;
    Regulate(day, core::kPS);
    day.output[kNext] = {0, 0, 0, 0, 0, 0, 0, 0, 1100, 37};
    day.demand[kNext] = 1137 + c.missing;
    core::BalanceHour(day);
    EXPECT_EQ(day.output[kNext][core::kPS], c.ps) << c.missing;
    EXPECT_NEAR(day.storageLevel[kNext], c.level, 1e-12) << c.missing;
    EXPECT_EQ(day.totalOutput[kNext], 1137 + c.ps) << c.missing;
  }
}

}  // namespace
