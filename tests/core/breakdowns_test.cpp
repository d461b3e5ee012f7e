/*
 * Checks when a power plant breaks down, what that changes in the day and which siren sounds. The
 * first tests call the breakdown test, the breakdown and the siren directly; the later ones run a
 * whole hour pass, where the plants are tested in a fixed order. Random numbers are given as a
 * list, so a low number at one place breaks down the plant whose turn it is. A pass at hour h
 * writes its outcome to h + 1, which is where most checks look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "common/cp437.h"
#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

using core::DayState;
using core_test::CyclingRandom;
using core_test::RecordingSound;

// Six ramps in steps of 1 Hz with both ends included: 1401 tones for the first and the last, 1001
// for each of the four between, 2802 + 4004 = 6806.
constexpr int kSirenSteps = 6806;

// A started day in which nothing has broken down, as every draw of 0.5 lies far above the limits.
DayState StartedDay() {
  CyclingRandom calm({0.5});
  return core_test::StartedDay(calm);
}

// Sound events of one siren: 0 for a silence, else a tone.
int SirenCount(const RecordingSound& sound) {
  // Each siren leaves 6808 entries, its steps plus a silence before and after.
  return static_cast<int>(sound.tones.size()) / (kSirenSteps + 2);
}

// A plant breaks down if the draw is below its limit, so 0.003 itself does not stop KE. The hour
// is marked only if the plant was delivering.
TEST(TestBreakdown, ProbabilityPerPlantAndHour) {
  const struct {
    int plant;
    double r;
    bool outOfService;
    double output;
    bool breaks;
    bool mark;
  } cases[] = {
      {core::kKE, 0.0029, false, 1100, true, true},  // 0.003 for KE
      {core::kKE, 0.003, false, 1100, false, false},
      {core::kGA, 0.0029, false, 300, false, false},  // 0.0028 for the others
      {core::kGA, 0.0027, false, 300, true, true},
      {core::kGT, 0.0, false, 50, true, true},
      {core::kK3, 0.0, false, 0, true, false},  // delivering nothing: no mark
      {core::kK1, 0.0, true, 0, false, false},  // already out of service
  };
  for (const auto& c : cases) {
    DayState day = StartedDay();
    day.hour = 6;
    day.plantIndex = static_cast<std::int16_t>(c.plant);
    day.outOfService[6][c.plant] = c.outOfService;
    day.output[6][c.plant] = c.output;
    day.plan[6][c.plant] = c.output;
    CyclingRandom random({c.r});
    RecordingSound sound;
    core::TestBreakdown(day, random, sound);
    // A plant already out of service draws as well, so the number of draws does not depend on
    // earlier breakdowns.
    EXPECT_EQ(random.Draws(), 1u) << "a draw in every test";
    EXPECT_EQ(day.outOfService[7][c.plant], c.breaks) << c.plant << " at " << c.r;
    EXPECT_EQ(day.breakdownHour[7], c.mark) << c.plant << " at " << c.r;
    EXPECT_EQ(SirenCount(sound), c.breaks ? 1 : 0) << c.plant << " at " << c.r;
  }
}

TEST(BreakDown, StopsThePlantAndReplacesItsTexts) {
  DayState day = StartedDay();
  day.hour = 4;
  day.plantIndex = core::kOE;
  day.plan[4][core::kOE] = 250;
  day.output[4][core::kOE] = 250;
  // Kept to show that the texts of other plants stay as they were.
  const auto otherText = day.plantText2[core::kK1];
  RecordingSound sound;
  core::BreakDown(day, sound);
  EXPECT_EQ(day.message.View(), " S t \x94 r f a l l ");
  EXPECT_EQ(day.message.length, 17);
  EXPECT_EQ(day.plantText1[core::kOE].View(), " ");
  EXPECT_EQ(day.plantText2[core::kOE].View(), "   S t \x94 r f a l l  !");
  // The literal is split because the e after \xE1 would otherwise be read as a further hex digit.
  EXPECT_EQ(day.plantText3[core::kOE].View(),
            " Kraftwerk au\xE1"
            "er Betrieb");
  EXPECT_EQ(day.plantText2[core::kK1], otherText);
  EXPECT_EQ(day.plan[4][core::kOE], 0);
  EXPECT_EQ(day.output[4][core::kOE], 0);
  EXPECT_EQ(SirenCount(sound), 1);
}

TEST(Siren, OneSweepUpAndDownInStepsOfOneHertz) {
  RecordingSound sound;
  core::Siren(sound);
  // The list is built by hand: silence, six ramps, silence. Both ends belong to a ramp, so each
  // turning point such as 1500 appears twice in a row.
  std::vector<int> expected = {0};
  const auto sweep = [&](int from, int to) {
    for (int f = from; f != to; f += from < to ? 1 : -1) expected.push_back(f);
    expected.push_back(to);
  };
  sweep(100, 1500);
  sweep(1500, 500);
  sweep(500, 1500);
  sweep(1500, 500);
  sweep(500, 1500);
  sweep(1500, 100);
  expected.push_back(0);
  EXPECT_EQ(sound.tones, expected);
  EXPECT_EQ(sound.tones.size(), kSirenSteps + 2u);
  EXPECT_EQ(sound.sweepMs, 2 * kSirenSteps) << "2 ms a step";
  EXPECT_EQ(sound.sweeps, std::vector{platform::SweepName::kSiren}) << "handed over in one call";
}

// The breakdown tests within the pass of the hour loop. Draws of a pass without a regulating
// plant: GT, GA, OE, K1, K2, K3, KE, then LW.
TEST(BreakdownInThePass, GasTurbinesStopAlthoughTheyFollowThePlanAtOnce) {
  DayState day = StartedDay();
  day.hour = 5;
  day.plan[5][core::kGT] = 300;
  day.output[5][core::kGT] = 300;
  // The first draw is GT's and lies below 0.0028; the others break nothing down.
  CyclingRandom random({0.001, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  RecordingSound sound;
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.output[6][core::kGT], 0);
  EXPECT_EQ(day.plan[6][core::kGT], 0);
  EXPECT_TRUE(day.outOfService[6][core::kGT]);
  EXPECT_TRUE(day.breakdownHour[6]);
  EXPECT_EQ(day.message.View(), platform::Cp437(" S t ö r f a l l "));
  EXPECT_EQ(day.totalOutput[5], 0) << "hour 5's total is not recomputed";
}

TEST(BreakdownInThePass, TwoPlantsInOneHour) {
  DayState day = StartedDay();
  day.hour = 5;
  day.output[5][core::kKE] = 1100;
  // The third draw is OE's and below 0.0028, the seventh KE's and below 0.003.
  CyclingRandom random({0.5, 0.5, 0.001, 0.5, 0.5, 0.5, 0.002, 0.5});  // OE and KE
  RecordingSound sound;
  core::RunHourPass(day, random, sound);
  for (int p = 1; p <= core::kPlants; ++p) {
    EXPECT_EQ(day.outOfService[6][p], p == core::kOE || p == core::kKE) << p;
  }
  EXPECT_TRUE(day.breakdownHour[6]) << "KE was delivering";
  EXPECT_EQ(SirenCount(sound), 2);
  EXPECT_EQ(day.output[6][core::kKE], 0);
  EXPECT_EQ(day.plantText3[core::kKE].View(), platform::Cp437(" Kraftwerk außer Betrieb"));

  // out of service for the rest of the day, and not tested again
  day.hour = 6;
  // A new plan does not bring KE back. The draws start over in this pass, and since stopped plants
  // draw too, the low ones fall to OE and KE again, which causes no second siren.
  day.plan[6][core::kKE] = 1100;
  RecordingSound later;
  core::RunHourPass(day, random, later);
  EXPECT_TRUE(day.outOfService[7][core::kOE]);
  EXPECT_TRUE(day.outOfService[7][core::kKE]);
  EXPECT_EQ(SirenCount(later), 0);
}

TEST(BreakdownInThePass, ColdPlantCoolsDownAgain) {
  DayState day = StartedDay();
  day.hour = 5;
  day.plan[5][core::kK2] = 600;
  day.startUpLeft[core::kK2] = 2;
  // The fifth draw is K2's. The breakdown sets its plan to 0, so the start-up still left grows
  // from 2 to 3. K2 was not delivering, so the hour gets no mark.
  CyclingRandom random({0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5});  // K2
  RecordingSound sound;
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(day.startUpLeft[core::kK2], 3);
  EXPECT_EQ(day.output[6][core::kK2], 0);
  EXPECT_FALSE(day.breakdownHour[6]);
}

TEST(BreakdownInThePass, NoTestInTheLastHour) {
  DayState day = StartedDay();
  day.hour = 24;
  // A draw of 0 would stop any plant that was tested, so the missing siren shows that none was.
  CyclingRandom random({0.0});
  RecordingSound sound;
  core::RunHourPass(day, random, sound);
  EXPECT_EQ(random.Draws(), 1u) << "only LW draws";
  EXPECT_EQ(SirenCount(sound), 0);
}

// The regulating plant is skipped by the whole plant loop: no breakdown test, no start-up
// rule (planned at 0 it would cool down) and no carry of its plan.
TEST(BreakdownInThePass, RegulatingPlantIsNotTested) {
  DayState day = StartedDay();
  day.hour = 5;
  // K1 is already started up, so it can take over the regulation.
  day.startUpLeft[core::kK1] = 0;
  day.plan[6][core::kK1] = 123;
  day.selectedPlant = core::kK1;
  core::ChooseAutoPlant(day);
  CyclingRandom random({0.0});  // every tested plant breaks down
  RecordingSound sound;
  core::RunHourPass(day, random, sound);
  // Six tested plants and LW.
  EXPECT_EQ(random.Draws(), 7u);
  EXPECT_EQ(SirenCount(sound), 6);
  for (int p = 1; p <= core::kPlants; ++p) {
    const bool tested = p >= core::kGT && p <= core::kKE && p != core::kK1;
    EXPECT_EQ(day.outOfService[6][p], tested) << p;
  }
  EXPECT_EQ(day.autoPlant, core::kK1);
  EXPECT_EQ(day.output[6][core::kK1], 300) << "K1 alone covers what it can";
  EXPECT_EQ(day.startUpLeft[core::kK1], 0);
  EXPECT_EQ(day.plan[6][core::kK1], 123);
}

// The order of the draws that the core declares for a replay: one per tested plant, GT to KE in
// plant order without the regulating plant, then LW's. A low draw at a plant's place breaks down
// that plant alone, and the last draw gives LW's output.
TEST(BreakdownInThePass, DrawsInTheDeclaredOrder) {
  // PS is not among the tested plants, so all seven remain when it regulates. In hour 24 none is
  // tested, whatever regulates.
  const struct {
    int hour;
    int regulating;  // 0 for none
    std::vector<int> tested;
  } cases[] = {
      {5, 0, {core::kGT, core::kGA, core::kOE, core::kK1, core::kK2, core::kK3, core::kKE}},
      {0, core::kPS, {core::kGT, core::kGA, core::kOE, core::kK1, core::kK2, core::kK3, core::kKE}},
      {5, core::kGA, {core::kGT, core::kOE, core::kK1, core::kK2, core::kK3, core::kKE}},
      {23, core::kK3, {core::kGT, core::kGA, core::kOE, core::kK1, core::kK2, core::kKE}},
      {24, core::kK1, {}},
  };
  for (const auto& c : cases) {
    // One plant after the other gets the low draw. The last round, with broken past the end of the
    // list, gives it to none and checks a pass without a breakdown.
    for (std::size_t broken = 0; broken <= c.tested.size(); ++broken) {
      DayState day = StartedDay();
      day.hour = static_cast<std::int8_t>(c.hour);
      if (c.regulating != 0) {
        day.startUpLeft[c.regulating] = 0;
        ASSERT_TRUE(core_test::EnterAuto(day, c.regulating));
      }
      for (int p = 1; p <= core::kPlants; ++p) {
        const bool tested = std::find(c.tested.begin(), c.tested.end(), p) != c.tested.end();
        EXPECT_EQ(core::TestsBreakdownInPass(day, p), tested) << c.hour << " " << p;
      }
      std::vector<double> draws(c.tested.size(), 0.5);
      if (broken < c.tested.size()) draws[broken] = 0.001;
      draws.push_back(0.93);  // LW
      CyclingRandom random(draws);
      RecordingSound sound;
      core::RunHourPass(day, random, sound);
      EXPECT_EQ(random.Draws(), draws.size()) << c.hour;
      for (int p = 1; p <= core::kPlants; ++p) {
        const bool down = broken < c.tested.size() && p == c.tested[broken];
        EXPECT_EQ(day.outOfService[c.hour + 1][p], down) << c.hour << " " << p;
      }
      // Another draw than the last would give LW another output, so this fixes its place in the
      // order.
      EXPECT_EQ(day.output[c.hour + 1][core::kLW], 33);
    }
  }
}

TEST(BreakdownInThePass, IgnoresPlantIndexOutsideThePlants) {
  // An index used unchecked would reach outside the tables of the plants. Both functions must
  // leave the whole day as it was and make no sound.
  for (int index : {-5, 0, 10, 1000}) {
    DayState day = StartedDay();
    day.plantIndex = static_cast<std::int16_t>(index);
    const DayState before = day;
    CyclingRandom random({0.0});
    RecordingSound sound;
    core::TestBreakdown(day, random, sound);
    core::BreakDown(day, sound);
    EXPECT_EQ(day, before) << index;
    EXPECT_TRUE(sound.tones.empty());
  }
}

}  // namespace
