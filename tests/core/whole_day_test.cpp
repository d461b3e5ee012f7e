// A whole day through the core, with a player who plans a few plants, as the day cycle runs
// it without a screen.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>

#include "common/cp437.h"
#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

using core::DayState;

// A started day played to its end: enter(day) makes the player's entries of each hour before
// its pass.
template <typename Enter>
DayState PlayDay(core::RandomSource& random, core::SoundOutput& sound, Enter enter) {
  DayState day = core_test::StartedDay(random);
  for (day.hour = 0; day.hour <= core::kLastHour; ++day.hour) {
    enter(day);
    core::RunHourPass(day, random, sound);
  }
  day.hour = core::kLastHour;
  core::ComputeDayResults(day);
  return day;
}

// The draws repeat every four. Each variation of the demand draws 50: one varies even hours by
// the pair (0.2, 0.6), +2 %, and odd hours by (0.9, 0.4), -2.5 %; the other the other way
// round. No draw breaks a plant down.
DayState RunScriptedDay() {
  core_test::CyclingRandom random({0.2, 0.6, 0.9, 0.4});
  core_test::SilentSound sound;
  return PlayDay(random, sound, [](DayState& day) {
    switch (day.hour) {
      case 0:
        core_test::EnterValue(day, core::kK1, 300);
        core_test::EnterValue(day, core::kGA, 300);
        break;
      case 2:
        EXPECT_TRUE(core_test::EnterAuto(day, core::kGA));
        break;
      case 6:
        core_test::EnterValue(day, core::kK2, 600);
        break;
      case 7:
        core_test::EnterValue(day, core::kPS, 300);
        break;
      case 20:
        core_test::EnterValue(day, core::kPS, -420);
        break;
      default:
        break;
    }
  });
}

// Draws from a 32-bit linear congruential generator; every 23rd draw lies below every breakdown
// risk, so that plants break down in most days, and every 29th between the risk of KE and the
// lower one of the others.
class SteppedRandom final : public core::RandomSource {
 public:
  double Next() override {
    state_ = state_ * 1664525u + 1013904223u;
    ++draws_;
    if (draws_ % 23 == 0) return 0.001;
    if (draws_ % 29 == 0) return 0.0029;
    return state_ / 4294967296.0;
  }

 private:
  std::uint32_t state_ = 2024;
  std::uint64_t draws_ = 0;
};

// FNV-1a over bytes and over the bit patterns of doubles.
class Digest {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) value_ = (value_ ^ byte) * 1099511628211u;
  }
  void Add(double number) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    for (int i = 0; i < 64; i += 8) value_ = (value_ ^ ((bits >> i) & 0xFF)) * 1099511628211u;
  }
  template <typename T, std::size_t N>
  void Add(const std::array<T, N>& numbers) {
    for (const T& number : numbers) Add(number);
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037u;
};

// A day with breakdowns, changing regulating plants, PS running dry and pumping over the top.
DayState PlayChangingDay(core::RandomSource& random, core_test::RecordingSound& sound) {
  return PlayDay(random, sound, [](DayState& day) {
    switch (day.hour) {
      case 0:
        core_test::EnterValue(day, core::kK1, 300);
        core_test::EnterValue(day, core::kGA, 300);
        core_test::EnterValue(day, core::kK3, 600);
        break;
      case 3:
        core_test::EnterAuto(day, core::kGA);
        core_test::EnterValue(day, core::kGT, 150);
        break;
      case 6:
        core_test::EnterValue(day, core::kK2, 600);
        core_test::EnterValue(day, core::kOE, 200);
        break;
      case 8:
        core_test::EnterAuto(day, core::kPS);
        break;
      case 12:
        core_test::EnterAuto(day, core::kK1);
        core_test::EnterValue(day, core::kGT, 0);
        break;
      case 15:
        core_test::EnterValue(day, core::kPS, -420);
        break;
      case 19:
        core_test::EnterValue(day, core::kPS, 600);
        core_test::EnterAuto(day, core::kOE);
        break;
      default:
        break;
    }
  });
}

// Thirty days from one generator, each folded into the digest with its record, the exact doubles
// of its hours and results, and the tones of its sirens: any change to what a rule computes or
// to the draws it makes changes the digest.
TEST(WholeDay, ThirtyDaysWithBreakdownsGiveTheirKnownRecordsAndResults) {
  SteppedRandom random;
  core_test::RecordingSound sound;
  Digest digest;
  int breakdownHours = 0;
  DayState day{};
  for (int i = 0; i < 30; ++i) {
    day = PlayChangingDay(random, sound);
    digest.Add(core::EncodeDayState(day));
    for (const auto& hour : day.output) digest.Add(hour);
    for (const auto& hour : day.plan) digest.Add(hour);
    digest.Add(day.totalOutput);
    digest.Add(day.demand);
    digest.Add(day.storageLevel);
    digest.Add(day.autoMinActive);
    digest.Add(day.autoMaxActive);
    for (const double result : {day.totalCost, day.totalDemand, day.surplusPenalty,
                                day.shortfallPenalty, day.balanceGap, day.obligationLeft}) {
      digest.Add(result);
    }
    for (const bool broken : day.breakdownHour) breakdownHours += broken ? 1 : 0;
  }
  for (const int hertz : sound.tones) digest.Add(static_cast<double>(hertz));
  EXPECT_EQ(breakdownHours, 124);
  EXPECT_EQ(sound.sweeps.size(), 125u);
  EXPECT_EQ(digest.Value(), 12705958860333985077u);
  // The results of the last day, exactly.
  EXPECT_EQ(day.totalCost, 0x1.d5fca1e31fac1p+19);
  EXPECT_EQ(day.totalDemand, 0x1.5fcf23a89271ep+15);
  EXPECT_EQ(day.surplusPenalty, 0x1.afba693b12665p+10);
  EXPECT_EQ(day.shortfallPenalty, 0x1.1c5134670fc19p+19);
}

TEST(WholeDay, SameBytesOnEveryRun) {
  const core::DayImage first = core::EncodeDayState(RunScriptedDay());
  const core::DayImage second = core::EncodeDayState(RunScriptedDay());
  EXPECT_EQ(first, second);
}

TEST(WholeDay, ValuesWorkedOutByHand) {
  const DayState day = RunScriptedDay();
  const double curve[] = {1140, 1186, 1101, 1109, 1054, 1303, 1403, 2305, 2469,
                          2222, 2353, 2495, 2402, 1753, 1966, 2007, 2058, 2180,
                          2085, 1909, 1805, 1853, 1705, 1502, 1401};
  double totalDemand = 0;
  for (int k = 0; k <= core::kLastHour; ++k) {
    const double factor = k == 0 ? 1 : 1.02 * 0.975;
    EXPECT_NEAR(day.demand[k], curve[k] * factor, 1e-9) << k;
    totalDemand += curve[k] * factor;
  }
  EXPECT_NEAR(day.totalDemand, totalDemand, 1e-6);

  // LW: draws 0.4 before GA regulates (8 draws a pass), then 0.9, 0.6, 0.2, 0.4 in turn
  // (7 draws a pass); the last pass draws for LW alone.
  const double river[] = {40, 37, 37, 34, 36, 39, 37, 34, 36, 39, 37, 34, 36,
                          39, 37, 34, 36, 39, 37, 34, 36, 39, 37, 34, 36, 34};
  for (int h = 0; h < core::kHourSlots; ++h) EXPECT_EQ(day.output[h][core::kLW], river[h]) << h;

  // K1 and GA, cold with 2 hours, planned at hour 0, deliver from hour 2.
  EXPECT_EQ(day.output[1][core::kK1], 0);
  EXPECT_EQ(day.output[2][core::kK1], 300);
  EXPECT_EQ(day.output[2][core::kGA], 300);
  // GA regulates from hour 3, between 100 and 300: KE 1100 + K1 300 + LW 34 exceed hour 3's
  // demand of about 1103, so GA stays at 100; at hour 8 (demand about 2455, PS 300, LW 36)
  // it gives its maximum.
  EXPECT_EQ(day.output[3][core::kGA], 100);
  EXPECT_EQ(day.totalOutput[3], 1534);
  EXPECT_EQ(day.output[8][core::kGA], 300);
  EXPECT_EQ(day.totalOutput[8], 2036);
  EXPECT_EQ(day.autoCodeActive[25].View(), "GA");
  // PS at 300 from hour 7: half the reservoir per hour, empty at hour 9.
  EXPECT_EQ(day.storageLevel[8], 0.5);
  EXPECT_EQ(day.storageLevel[9], 0.0);
  EXPECT_EQ(day.output[9][core::kPS], 300);
  EXPECT_EQ(day.output[10][core::kPS], 0);
  // Pumping with 420 MW from hour 20 fills it at hour 24; the last hour pumps nothing more.
  EXPECT_EQ(day.storageLevel[24], 2.0);
  EXPECT_EQ(day.output[24][core::kPS], -420);
  EXPECT_EQ(day.output[25][core::kPS], 0);
  EXPECT_EQ(day.plan[25][core::kPS], 0);
  // K2 (3 hours) planned at hour 6 delivers 600 from hour 9: 3000 MWh used up at hour 13.
  EXPECT_EQ(day.output[9][core::kK2], 600);
  EXPECT_TRUE(day.obligationMet);
  EXPECT_EQ(day.obligationLeft, 0);
  EXPECT_FALSE(day.breakdownHour[25]);
  EXPECT_EQ(day.message.View(), "                   ");
}

TEST(WholeDay, ObligationReachesZeroBeforeItIsMet) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  core_test::EnterValue(day, core::kK2, 600);
  for (day.hour = 0; day.hour < 5; ++day.hour) core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.output[2][core::kK2], 0);
  EXPECT_EQ(day.output[3][core::kK2], 600);  // hours 3, 4 and 5 delivered
  EXPECT_EQ(day.obligationLeft, 1200);
  for (; day.hour < 7; ++day.hour) core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.obligationLeft, 0);
  EXPECT_FALSE(day.obligationMet);
  core::RunHourPass(day, random, sound);
  EXPECT_TRUE(day.obligationMet);
  EXPECT_EQ(day.obligationLeft, 0);
}

TEST(WholeDay, StartOfTheBuiltInDay) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  EXPECT_EQ(day.demand[0], 1140);
  EXPECT_EQ(day.totalOutput[0], 1140);
  for (int p = 1; p <= core::kPlants; ++p) EXPECT_EQ(day.plan[0][p], day.output[0][p]) << p;
  EXPECT_EQ(day.plan[0][core::kKE], 1100);
  EXPECT_EQ(day.plan[0][core::kLW], 40);
  EXPECT_EQ(day.autoCodeSet[0].View(), " ");
  EXPECT_EQ(day.autoCodeActive[0].View(), "  ");
  EXPECT_EQ(day.plantText1[core::kPS].View(), "Pumpspeicherwerk: 6 Maschinens\x84tze, ");
  EXPECT_EQ(day.plantText3[core::kLW].View(), "bar, abh\x84ngig vom Wasserstand");
  EXPECT_EQ(day.plantText1[core::kGT].View(), "Gasturbinenkraftwerk:  6x50 MW,     ");
  EXPECT_EQ(day.plantText2[core::kGT].View(), "hohe Betriebskosten: 40 GE pro kWh, ");
  EXPECT_EQ(day.plantText3[core::kK3].length, 37);

  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.output[1][core::kLW], 37);  // Round(40 - 3.5)
  EXPECT_EQ(day.output[1][core::kKE], 1100);
  EXPECT_EQ(day.totalOutput[1], 1137);
  EXPECT_EQ(day.storageLevel[1], 1.0);
}

// One pass after the player's commands: the message of the hour is cleared, warm plants and
// the gas turbines deliver their plan in the next hour, a cold one does not yet, and the plans
// stay in force.
TEST(WholeDay, PassFollowsThePlansOfTheHour) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  day.message.Assign(platform::Cp437(" S t ö r f a l l "));
  day.startUpLeft[core::kGA] = 0;
  const struct {
    int plant;
    double plan;
    double output;  // at hour 1
  } cases[] = {{core::kGT, 250, 250}, {core::kGA, 200, 200},
               {core::kKE, 600, 600}, {core::kK1, 300, 0},   // two hours of start-up left
               {core::kPS, 0, 0},     {core::kLW, 40, 37}};  // not planned: Round(40 - 0.5 * 7)
  for (const auto& c : cases) {
    if (c.plant != core::kLW) core_test::EnterValue(day, c.plant, c.plan);
  }
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.message.View(), "                   ");
  for (const auto& c : cases) {
    EXPECT_EQ(day.output[1][c.plant], c.output) << c.plant;
    EXPECT_EQ(day.plan[1][c.plant], c.plan) << c.plant;
  }
  EXPECT_EQ(day.totalOutput[1], 250 + 200 + 600 + 37);
}

// LW draws its output as Round(40 - Random x 7), halves away from zero: 33 to 40 MW.
TEST(WholeDay, RiverPlantDrawsThirtyThreeToForty) {
  const struct {
    double r;
    double lw;
  } cases[] = {{0.0, 40}, {0.07, 40}, {0.5, 37}, {0.93, 33}, {0.9999999, 33}};
  core_test::SilentSound sound;
  for (const auto& c : cases) {
    core_test::CyclingRandom calm({0.5});
    DayState day = core_test::StartedDay(calm);
    day.hour = core::kLastHour;  // no breakdown test: LW draws alone
    core_test::CyclingRandom random({c.r});
    core::RunHourPass(day, random, sound);
    EXPECT_EQ(day.output[25][core::kLW], c.lw) << c.r;
    EXPECT_EQ(day.plan[25][core::kLW], 40) << c.r;
    EXPECT_EQ(core::RiverOutput(40, c.r), c.lw) << c.r;
  }
}

// PS regulating runs dry in the pass for hour 0; from hour 2 on no plant regulates and PS
// runs through the plant loop with its plan 0.
TEST(WholeDay, PumpedStorageRunDryEndsTheRegulation) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  day.storageLevel[0] = 0.5;
  for (int h = 1; h <= 3; ++h) day.demand[h] = 1637;
  core_test::EnterValue(day, core::kKE, 600);
  ASSERT_TRUE(core_test::EnterAuto(day, core::kPS));
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.output[1][core::kPS], 300);
  EXPECT_EQ(day.totalOutput[1], 600 + 300 + 37);
  EXPECT_EQ(day.autoPlant, 0);
  EXPECT_TRUE(day.autoActive[1][core::kPS]) << "the regulation in force for hour 1 stays";
  EXPECT_EQ(day.autoMaxActive[1], 600);
  EXPECT_EQ(day.autoCodeActive[1].View(), "PS");

  day.hour = 1;
  day.selectedPlant = core::kPS;
  day.entryText.Assign("A");
  EXPECT_FALSE(core::CanChooseAutoPlant(day)) << "the reservoir is empty";
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.autoPlantUsed, 0);
  EXPECT_FALSE(day.autoActive[2][core::kPS]);
  EXPECT_EQ(day.autoMinActive[2], 0);
  EXPECT_EQ(day.autoMaxActive[2], 0);
  EXPECT_EQ(day.autoCodeActive[2].View(), "  ");
  EXPECT_EQ(day.output[2][core::kPS], 0);
  EXPECT_EQ(day.plan[2][core::kPS], 0);
  EXPECT_EQ(day.storageLevel[2], 0);
  EXPECT_EQ(day.totalOutput[2], 600 + 37);
  EXPECT_EQ(day.balanceGap, 1000);
}

TEST(WholeDay, PassOutsideTheDayDoesNothing) {
  core_test::CyclingRandom random({0.5});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  day.hour = 25;
  const DayState before = day;
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day, before);
}

}  // namespace
