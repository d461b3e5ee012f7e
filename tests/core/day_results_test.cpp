#include <gtest/gtest.h>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

using core::DayState;

// The plant data of the built-in day and nothing else delivering or planned.
DayState PlantsOnly() {
  DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  day.output[0] = {};
  day.plan[0] = {};
  day.demand = {};
  return day;
}

TEST(ComputeDayResults, CostOfOnePlantInOneHour) {
  const struct {
    int plant;
    double output;
    double plan;
    double cost;
  } cases[] = {
      {core::kKE, 1100, 1100, 11300},  // 10 × 0.7 × 1100 + 10 × 0.3 × 1200
      {core::kK3, 600, 600, 16800},
      {core::kK3, 0, 600, 7500},  // planned, still starting
      {core::kGA, 0, 300, 3500},
      {core::kKE, 0, 1100, 7500},  // cooled down and starting again
      {core::kGT, 0, 50, 0},
      {core::kGA, 100, 300, 35 * 0.7 * 100 + 35 * 0.3 * 300},
      {core::kGT, 50, 50, 40 * 0.7 * 50 + 40 * 0.3 * 300},
      {core::kPS, -140, -140, 0},  // pumping
      {core::kPS, 300, 300, 0},
      {core::kLW, 37, 40, 0},
      {core::kOE, 0, 0, 0},  // broken down: plan and output 0
  };
  for (const auto& c : cases) {
    for (int hour : {0, 24}) {
      DayState day = PlantsOnly();
      day.output[hour][c.plant] = c.output;
      day.plan[hour][c.plant] = c.plan;
      core::ComputeDayResults(day);
      EXPECT_DOUBLE_EQ(day.totalCost, c.cost) << c.plant << " at hour " << hour;
    }
  }
}

TEST(ComputeDayResults, HourZeroOfTheBuiltInDayAndHour25) {
  DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  core::BalanceHourZero(day);
  day.output[25][core::kKE] = 1100;
  day.plan[25][core::kK3] = 600;
  day.totalOutput[25] = 5000;
  core::ComputeDayResults(day);
  EXPECT_DOUBLE_EQ(day.totalCost, 11300);
  EXPECT_EQ(day.surplusPenalty, 0);
}

TEST(ComputeDayResults, PenaltiesWeighSurplusAndShortfall) {
  const struct {
    double delivered;
    double demanded;
    double surplus;
    double shortfall;
  } cases[] = {{1010, 1000, 70, 0}, {990, 1000, 0, 600}, {1000, 1000, 0, 0}, {0.5, 0, 3.5, 0}};
  for (const auto& c : cases) {
    DayState day = PlantsOnly();
    for (int k = 0; k <= core::kLastHour; ++k) {
      day.totalOutput[k] = 1500;
      day.demand[k] = 1500;
    }
    day.totalOutput[13] = c.delivered;
    day.demand[13] = c.demanded;
    day.totalOutput[25] = 9999;  // not counted
    day.demand[25] = 1;
    core::ComputeDayResults(day);
    EXPECT_DOUBLE_EQ(day.surplusPenalty, c.surplus) << c.delivered;
    EXPECT_DOUBLE_EQ(day.shortfallPenalty, c.shortfall) << c.delivered;
    EXPECT_DOUBLE_EQ(day.totalDemand, 24 * 1500 + c.demanded) << c.delivered;
  }
}

// Runs the passes of a whole built-in day, with `plant` planned at `value` from hour 10 on,
// and gives the day's cost.
double CostOfDay(int plant, double value) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  for (day.hour = 0; day.hour <= core::kLastHour; ++day.hour) {
    if (day.hour == 10 && plant != 0) core_test::EnterValue(day, plant, value);
    core::RunHourPass(day, random, sound);
  }
  day.hour = core::kLastHour;
  core::ComputeDayResults(day);
  return day.totalCost;
}

TEST(ComputeDayResults, StartUpCostWhilePlannedButNotDelivering) {
  const double base = CostOfDay(0, 0);
  // cold K3: starts up at hours 10, 11, 12, delivers 600 at hours 13..24
  EXPECT_DOUBLE_EQ(CostOfDay(core::kK3, 600) - base, 3 * 7500 + 12 * 16800);
  // KE is warm but already at 1100: a changed plan costs no start-up
  EXPECT_DOUBLE_EQ(CostOfDay(core::kKE, 1200) - base,
                   14 * (10 * 0.7 * 1200 + 10 * 0.3 * 1200 - 11300));
}

TEST(ComputeDayResults, WarmPlantPaysItsStartUpCostOnce) {
  DayState day = PlantsOnly();
  day.startUpLeft[core::kGA] = 0;
  day.hour = 10;
  day.plan[10][core::kGA] = 300;
  day.plantIndex = core::kGA;
  core::ApplyStartUp(day);
  core::ComputeDayResults(day);
  EXPECT_DOUBLE_EQ(day.totalCost, 3500 + 35 * 300);
}

}  // namespace
