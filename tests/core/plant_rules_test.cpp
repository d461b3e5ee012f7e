/*
 * Checks the rules for single plants and for the values a player enters. An entry is either a
 * number, which CheckEntryValue rounds and tests before PlanEnteredValue stores it, or an A, which
 * CanChooseAutoPlant admits and ChooseAutoPlant turns into a regulating plant. ApplyStartUp then
 * turns the plan of one hour into the output of the next, and the carry functions copy settings
 * and marks forward. The tests work on a fresh DayState and call the rules directly, so they must
 * set up by hand what earlier hours would have left behind, such as the reservoir level or the
 * start-up time left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

using core::DayState;

// Only the hour number moves: values kept per hour, such as storageLevel, are filled for hour 0
// alone and are still 0 at the given hour, apart from the demand curve. KE, for example, has
// output 1100 at hour 0 and 0 at hour 5.
DayState PlantsAtHour(int hour) {
  DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  day.hour = static_cast<std::int8_t>(hour);
  day.selectedPlant = core::kPS;
  return day;
}

// 2.5 gives 3 and -2.5 gives -3; rounding ties to even would give 2 and -2. The entry checks rely
// on this at their limits.
TEST(Round, HalvesGoAwayFromZero) {
  const struct {
    double value;
    double rounded;
  } cases[] = {{0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.51, -3}};
  for (const auto& c : cases) EXPECT_EQ(core::Round(c.value), c.rounded) << c.value;
}

// The value is rounded first and tested afterwards, and a refused one becomes 0. So 99.5 for GA
// passes as 100 while 300.5 fails as 301. GT takes steps of 50, PS takes whole values up to 600 or
// pumps in steps of 70 down to -420. K2 starts at 200, a third of its 600, but KE at 600, half of
// its 1200.
TEST(CheckEntryValue, KeepsWhatThePlantCanRunAt) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int plant;
    double entry;
    double result;
  } cases[] = {
      {core::kGT, 75, 0},
      {core::kGT, 350, 0},
      {core::kGT, -50, 0},
      {core::kGT, 250, 250},
      {core::kGT, 300, 300},
      {core::kGT, 0, 0},
      {core::kPS, -70, -70},
      {core::kPS, -420, -420},
      {core::kPS, 123, 123},
      {core::kPS, 600, 600},
      {core::kPS, -490, 0},
      {core::kPS, -100, 0},
      {core::kPS, 601, 0},
      {core::kPS, 123.4, 123},
      {core::kPS, -70.5, 0},  // -71
      {core::kPS, -139.5, -140},
      {core::kK2, 199, 0},
      {core::kK2, 200, 200},
      {core::kK2, 600, 600},
      {core::kK2, 601, 0},
      {core::kK3, 400, 400},
      {core::kOE, 99, 0},
      {core::kK1, 300, 300},
      {core::kKE, 599, 0},
      {core::kKE, 600, 600},
      {core::kKE, 1200, 1200},
      {core::kKE, 1201, 0},
      {core::kGA, 99.5, 100},
      {core::kGA, 99.4, 0},
      {core::kGA, 300.4, 300},
      {core::kGA, 300.5, 0},
      {core::kGA, -99.5, 0},
      {core::kLW, 37.5, 38},  // not checked, only rounded
      // beyond a 16-bit whole number, or not a number
      {core::kPS, 40000, 0},
      {core::kPS, -1e300, 0},
      {core::kLW, 1e10, 0},
      {core::kPS, kNaN, 0},
      {core::kLW, kNaN, 0},
  };
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(3);
    day.selectedPlant = static_cast<std::int8_t>(c.plant);
    day.entryValue = c.entry;
    core::CheckEntryValue(day);
    EXPECT_EQ(day.entryValue, c.result) << "plant " << c.plant << " entry " << c.entry;
  }
}

// The text must be exactly A, the plant fully started and not out of service in the current hour.
// The level counts for PS alone, as GA and K3 pass with 0. GT, KE and LW are refused even when
// warm, so the plant itself decides there.
TEST(ChooseAutoPlant, PreconditionsOfTheAEntry) {
  const struct {
    const char* what;
    int plant;
    const char* text;
    int startUpLeft;
    bool outOfService;
    double storage;
    bool can;
  } cases[] = {
      {"warm K1", core::kK1, "A", 0, false, 1.0, true},
      {"PS with water", core::kPS, "A", 0, false, 0.01, true},
      {"GA", core::kGA, "A", 0, false, 0, true},
      {"K3", core::kK3, "A", 0, false, 0, true},
      {"not A", core::kK1, "A1", 0, false, 1.0, false},
      {"lower-case", core::kK1, "a", 0, false, 1.0, false},
      {"GT", core::kGT, "A", 0, false, 1.0, false},
      {"KE", core::kKE, "A", 0, false, 1.0, false},
      {"LW", core::kLW, "A", 0, false, 1.0, false},
      {"cold K1", core::kK1, "A", 1, false, 1.0, false},
      {"K1 broken down", core::kK1, "A", 0, true, 1.0, false},
      {"PS empty", core::kPS, "A", 0, false, 0.0, false},
  };
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(4);
    day.selectedPlant = static_cast<std::int8_t>(c.plant);
    day.entryText.Assign(c.text);
    // Set for each row because SetUpPlants leaves K1, GA and K3 cold, which would refuse the rows
    // meant to pass.
    day.startUpLeft[c.plant] = static_cast<std::int16_t>(c.startUpLeft);
    day.outOfService[4][c.plant] = c.outOfService;
    day.storageLevel[4] = c.storage;
    EXPECT_EQ(core::CanChooseAutoPlant(day), c.can) << c.what;
  }
}

// The lower bound is a third of the plant's maximum, 300 / 3 = 100 for GA and 600 / 3 = 200 for
// K2, but 0 for PS. The stored code is cut to two characters.
TEST(ChooseAutoPlant, SetsCodeAndBoundsOfTheChosenPlant) {
  const struct {
    int plant;
    const char* plantCode;  // a loaded day may carry a longer one
    const char* code;
    double low;
    double high;
  } cases[] = {{core::kPS, "PS", "PS", 0, 600},
               {core::kGA, "GA", "GA", 100, 300},
               {core::kK2, "K2", "K2", 200, 600},
               {core::kK3, "K3 alt", "K3", 200, 600}};
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(6);
    // At most one plant may carry the flag, so a new choice has to clear the others and not just
    // set its own.
    for (int q = 1; q <= core::kK3; ++q) day.autoSet[6][q] = true;  // stale choices
    day.plantCode[c.plant].Assign(c.plantCode);
    day.selectedPlant = static_cast<std::int8_t>(c.plant);
    core::ChooseAutoPlant(day);
    EXPECT_EQ(day.autoPlant, c.plant);
    EXPECT_EQ(day.autoCodeSet[6].View(), c.code);
    EXPECT_EQ(day.autoMinSet[6], c.low);
    EXPECT_EQ(day.autoMaxSet[6], c.high);
    for (int q = 1; q <= core::kPlants; ++q) EXPECT_EQ(day.autoSet[6][q], q == c.plant) << q;
  }
}

// A plant that was regulating has no plan matching what it delivers. On handing over, its output
// of 237 becomes its plan, so it runs on at that level instead of jumping to an old plan.
TEST(ChooseAutoPlant, PreviousRegulatingPlantKeepsItsOutputAsPlan) {
  DayState day = PlantsAtHour(8);
  day.autoPlant = core::kGA;
  day.autoActive[8][core::kGA] = true;
  day.output[8][core::kGA] = 237;
  day.selectedPlant = core::kK1;
  core::ChooseAutoPlant(day);
  EXPECT_EQ(day.plan[8][core::kGA], 237);
  EXPECT_EQ(day.autoPlant, core::kK1);

  // chosen in this hour, not yet in force: its plan stays
  DayState fresh = PlantsAtHour(8);
  fresh.autoPlant = core::kGA;
  fresh.plan[8][core::kGA] = 300;
  fresh.output[8][core::kGA] = 0;
  fresh.selectedPlant = core::kK1;
  core::ChooseAutoPlant(fresh);
  EXPECT_EQ(fresh.plan[8][core::kGA], 300);
}

TEST(PlanEnteredValue, StoresTheCheckedValueAndEndsRegulation) {
  const struct {
    int plant;
    double entered;
    bool outOfService;
    bool regulating;
    double plan;
  } cases[] = {
      {core::kK1, 250, false, false, 250},  // a value the plant can run at
      {core::kK1, 99.4, false, false, 0},   // rounded to 99: below a third of 300
      {core::kGT, 150, true, false, 0},     // out of service: plan 0
      {core::kGA, 180, false, true, 180},   // the regulating plant takes a plan
      {core::kPS, -140, false, true, -140},
  };
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(5);
    day.outOfService[5][c.plant] = c.outOfService;
    // Brings the plant into regulation by the same way an entry does. It needs no start-up time
    // left and, for PS, water at hour 5, since only hour 0 has a level after the set-up.
    if (c.regulating) {
      day.selectedPlant = static_cast<std::int8_t>(c.plant);
      day.startUpLeft[c.plant] = 0;
      day.storageLevel[5] = 1.0;
      day.entryText.Assign("A");
      // Stops the test if the choice is refused; ChooseAutoPlant would otherwise run without its
      // precondition and the checks below would prove little.
      ASSERT_TRUE(core::CanChooseAutoPlant(day));
      core::ChooseAutoPlant(day);
    }
    day.selectedPlant = static_cast<std::int8_t>(c.plant);
    day.entryValue = c.entered;
    core::PlanEnteredValue(day);
    EXPECT_EQ(day.plan[5][c.plant], c.plan) << c.plant << ' ' << c.entered;
    EXPECT_EQ(day.autoPlant, 0) << c.plant;
    // Ending the regulation must clear flag, code and both bounds together, as the carries would
    // take leftovers into the next hour.
    if (c.regulating) {
      EXPECT_FALSE(day.autoSet[5][c.plant]);
      EXPECT_EQ(day.autoCodeSet[5].View(), "  ");
      EXPECT_EQ(day.autoMinSet[5], 0);
      EXPECT_EQ(day.autoMaxSet[5], 0);
    }
  }
}

// A value for another plant leaves the regulation as it is.
TEST(PlanEnteredValue, OtherPlantKeepsTheRegulation) {
  DayState day = PlantsAtHour(5);
  day.startUpLeft[core::kK1] = 0;
  day.selectedPlant = core::kK1;
  day.entryText.Assign("A");
  core::ChooseAutoPlant(day);
  day.selectedPlant = core::kGT;
  day.entryValue = 100;
  core::PlanEnteredValue(day);
  EXPECT_EQ(day.plan[5][core::kGT], 100);
  EXPECT_EQ(day.autoPlant, core::kK1);
  // 300 is K1's upper bound, so the settings are untouched along with the plant number.
  EXPECT_EQ(day.autoMaxSet[5], 300);
}

// Runs ApplyStartUp for one plant through the hours from `from`, with the plan of each hour
// carried as the day cycle does, and gives the first hour at which it delivers its plan.
int FirstDeliveringHour(DayState& day, int plant, int from, double plan) {
  // Stops at the first output equal to the plan. The plant must therefore not already stand at
  // that value, because a starting plant keeps its previous output and would match too early.
  // Gives -1 if the plan is not delivered by the last hour.
  day.plantIndex = static_cast<std::int16_t>(plant);
  day.plan[from][plant] = plan;
  // Ends before the last hour because each step writes hour h + 1.
  for (int h = from; h < core::kLastHour; ++h) {
    day.hour = static_cast<std::int8_t>(h);
    core::ApplyStartUp(day);
    day.plan[h + 1][plant] = day.plan[h][plant];
    if (day.output[h + 1][plant] == plan) return h + 1;
  }
  return -1;
}

// The planned hour itself counts as one hour of start-up. With 2 left at hour 5, one remains after
// that pass, none after hour 6, and hour 7 delivers. With 1 or 0 left hour 6 already delivers. GA
// reaches 600 here although its maximum is 300, so ApplyStartUp does not check the plan against
// it.
TEST(ApplyStartUp, PlannedPlantDeliversAfterItsStartUpLeft) {
  const struct {
    int plant;
    int startUpLeft;
    int hours;  // from the planned hour to the first delivering one
  } cases[] = {{core::kGA, 0, 1}, {core::kGA, 1, 1}, {core::kGA, 2, 2}, {core::kK2, 3, 3},
               {core::kK3, 3, 3}, {core::kKE, 0, 1}, {core::kKE, 3, 3}};
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(0);
    day.startUpLeft[c.plant] = static_cast<std::int16_t>(c.startUpLeft);
    day.output[5][c.plant] = 0;
    EXPECT_EQ(FirstDeliveringHour(day, c.plant, 5, 600), 5 + c.hours)
        << c.plant << " with " << c.startUpLeft << " left";
    EXPECT_EQ(day.startUpLeft[c.plant], 0);
  }
}

// The same count seen from inside: the time left falls in the pass, and the output follows as soon
// as it reaches 0, in that very pass.
TEST(ApplyStartUp, ColdGasPlantHourByHour) {
  DayState day = PlantsAtHour(5);
  day.plantIndex = core::kGA;
  day.plan[5][core::kGA] = 300;
  core::ApplyStartUp(day);
  EXPECT_EQ(day.startUpLeft[core::kGA], 1);
  EXPECT_EQ(day.output[6][core::kGA], 0);

  day.hour = 6;
  day.plan[6][core::kGA] = 300;
  core::ApplyStartUp(day);
  EXPECT_EQ(day.startUpLeft[core::kGA], 0);
  EXPECT_EQ(day.output[7][core::kGA], 300);
}

// Each hour planned at 0 adds one hour to the start-up time left, up to startUpTime. After 2 hours
// at zero, hours 3 and 4, GA needs 2 again: planned at hour 5, it delivers at hour 7. Five hours
// also give 2. A single hour gives 1, which costs no more than the usual hour between plan and
// output.
TEST(ApplyStartUp, PlantCoolsDownWhilePlannedAtZero) {
  // A running GA (startUpTime 2) planned at 0 for n hours, then at 250 again.
  const struct {
    int hoursAtZero;
    int startUpLeft;
    int hoursToDeliver;
  } cases[] = {{1, 1, 1}, {2, 2, 2}, {5, 2, 2}};
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(0);
    day.startUpLeft[core::kGA] = 0;
    day.output[3][core::kGA] = 300;
    day.plantIndex = core::kGA;
    for (int h = 3; h < 3 + c.hoursAtZero; ++h) {
      day.hour = static_cast<std::int8_t>(h);
      day.plan[h][core::kGA] = 0;
      core::ApplyStartUp(day);
      EXPECT_EQ(day.output[h + 1][core::kGA], 0) << "stops in the next hour";
    }
    EXPECT_EQ(day.startUpLeft[core::kGA], c.startUpLeft);
    const int planned = 3 + c.hoursAtZero;
    // 250 differs from the former 300, so a leftover output cannot pass for the new delivery.
    EXPECT_EQ(FirstDeliveringHour(day, core::kGA, planned, 250), planned + c.hoursToDeliver);
  }
}

// One of the 2 hours is still left after this pass, so the plan of 600 does not apply yet. The 400
// is carried on rather than dropped to 0.
TEST(ApplyStartUp, StartingPlantKeepsItsPreviousOutput) {
  DayState day = PlantsAtHour(9);
  day.plantIndex = core::kK2;
  day.startUpLeft[core::kK2] = 2;
  day.output[9][core::kK2] = 400;  // running down from a plan that was reduced meanwhile
  day.plan[9][core::kK2] = 600;
  core::ApplyStartUp(day);
  EXPECT_EQ(day.output[10][core::kK2], 400);
}

// Plants are numbered 1 to 9, so 0 and 10 are the nearest values outside. Comparing the whole
// state shows that nothing was written, neither outputs nor start-up times.
TEST(ApplyStartUp, IgnoresPlantIndexOutsideThePlants) {
  for (int index : {-1, 0, 10, 32767}) {
    DayState day = PlantsAtHour(2);
    day.plantIndex = static_cast<std::int16_t>(index);
    const DayState before = day;
    core::ApplyStartUp(day);
    EXPECT_EQ(day, before) << index;
  }
}

// Each hour takes two draws, 2 × 25 = 50 in all, and the eight values of the cycle form four
// pairs, hence factor[k % 4]. Hour 2 gets 0.25 and 0.75: 1101 × (1 + 0.05 × 0.5) = 1128.525. The
// order within a pair matters, as swapping it flips the sign.
TEST(VaryDemand, MovesEachHourByAtMostFivePercent) {
  core_test::CyclingRandom random({0.0, 0.999999, 0.999999, 0.0, 0.25, 0.75, 0.6, 0.2});
  DayState day = PlantsAtHour(0);
  const auto curve = day.demand;
  core::VaryDemand(day, random);
  EXPECT_EQ(random.Draws(), 50u);
  // demand × 0.05 × (r2 - r1) + demand, with the pairs of the cycle
  const double factor[] = {0.05 * 0.999999, -0.05 * 0.999999, 0.05 * 0.5, 0.05 * -0.4};
  for (int k = 0; k <= core::kLastHour; ++k) {
    EXPECT_NEAR(day.demand[k], curve[k] * (1 + factor[k % 4]), 1e-9) << k;
  }
  EXPECT_EQ(day.demand[25], 0);
}

// The amount is K2's output in the next hour, 11, which the pass of hour 10 has just settled. Only
// a result below 0 marks the obligation as met and is then set to 0: 100 - 600 gives 0 and met,
// while 600 - 600 waits for the next delivery.
TEST(DeductObligation, UsesUpTheDomesticCoal) {
  const struct {
    double left;
    double k2;
    double leftAfter;
    bool met;
  } cases[] = {{3000, 600, 2400, false}, {600, 600, 0, false},  // exactly 0 is not yet met
               {0, 600, 0, true},        {100, 600, 0, true},
               {100, 0, 100, false},     {0, 0, 0, false}};
  for (const auto& c : cases) {
    DayState day = PlantsAtHour(10);
    day.obligationLeft = c.left;
    day.output[11][core::kK2] = c.k2;
    core::DeductObligation(day);
    EXPECT_EQ(day.obligationLeft, c.leftAfter) << c.left << " - " << c.k2;
    EXPECT_EQ(day.obligationMet, c.met) << c.left << " - " << c.k2;
  }
}

// The chosen settings of hour 7 go to hour 8 twice, as those in force and as the choice to be
// carried further. The flags are copied for each plant, false ones included, which removes the
// stale GA flag.
TEST(Carries, SettingsFlagsAndBreakdownsGoIntoTheNextHour) {
  DayState day = PlantsAtHour(7);
  day.selectedPlant = core::kK2;
  core::ChooseAutoPlant(day);
  day.outOfService[7][core::kOE] = true;
  day.outOfService[7][core::kLW] = true;  // a loaded day may hold any mark
  day.autoActive[8][core::kGA] = true;    // stale flag of a former choice
  core::CarryAutoSettings(day);
  core::CarryAutoFlags(day);
  core::CarryOutOfService(day);
  EXPECT_EQ(day.autoMinActive[8], 200);
  EXPECT_EQ(day.autoMaxActive[8], 600);
  EXPECT_EQ(day.autoMinSet[8], 200);
  EXPECT_EQ(day.autoMaxSet[8], 600);
  EXPECT_EQ(day.autoCodeActive[8].View(), "K2");
  EXPECT_EQ(day.autoCodeSet[8].View(), "K2");
  for (int p = 1; p <= core::kPlants; ++p) {
    EXPECT_EQ(day.autoActive[8][p], p == core::kK2) << p;
    EXPECT_EQ(day.autoSet[8][p], p == core::kK2) << p;
    EXPECT_EQ(day.outOfService[8][p], p == core::kOE || p == core::kLW) << p;
  }
  EXPECT_EQ(day.autoMinActive[7], 0) << "the choice is in force from the next hour";
}

}  // namespace
