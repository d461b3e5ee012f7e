/*
 * Checks how a sweep made of ramps is played out in time. The same ramps are read in several ways,
 * as a list of steps, as a count, as a duration and as the tone at a given moment, and these must
 * agree. The expected values are written out by hand, with ramps short enough to follow.
 */
#include "common/tone_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Steps = std::vector<std::pair<std::int64_t, int>>;  // (offset ms, hertz)

Steps StepsOf(const ToneSweep& sweep) {
  Steps steps;
  ForEachSweepStep(sweep, [&](std::int64_t ms, int hertz) { steps.emplace_back(ms, hertz); });
  return steps;
}

TEST(ToneSweep, StepsOfRamps) {
  // A ramp is {from, to, step, ms per step} and plays both ends if the steps meet them. From 100
  // to 350 by 100 it stops at 300, since 400 would pass the end. A step width of 0 gives no steps
  // at all.
  const struct {
    const char* what;
    std::vector<ToneRamp> ramps;
    Steps steps;
    std::int64_t durationMs;
  } cases[] = {
      {"up, both ends", {{100, 103, 1, 2}}, {{0, 100}, {2, 101}, {4, 102}, {6, 103}}, 8},
      {"down", {{500, 300, 100, 5}}, {{0, 500}, {5, 400}, {10, 300}}, 15},
      {"one frequency", {{440, 440, 1, 7}}, {{0, 440}}, 7},
      {"end not on a step", {{100, 350, 100, 1}}, {{0, 100}, {1, 200}, {2, 300}}, 3},
      {"no step width", {{100, 200, 0, 1}}, {}, 0},
      {"ramps follow each other",
       {{10, 20, 10, 3}, {20, 10, 10, 1}},
       {{0, 10}, {3, 20}, {6, 20}, {7, 10}},
       8},
      {"no ramps", {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToneSweep sweep{SweepName::kSiren, c.ramps};
    EXPECT_EQ(StepsOf(sweep), c.steps);
    EXPECT_EQ(SweepSteps(sweep), static_cast<std::int64_t>(c.steps.size()));
    EXPECT_EQ(SweepDurationMs(sweep), c.durationMs);
  }
}

TEST(ToneSweep, ToneAtAMoment) {
  // The first ramp has three steps of 2 ms and ends at 6 ms. The second then holds 300 for 10 ms
  // and 200 from 16 ms on.
  const ToneRamp ramps[] = {{100, 102, 1, 2}, {300, 200, 100, 10}};
  const ToneSweep sweep{SweepName::kSiren, ramps};
  const struct {
    std::int64_t ms;
    int hertz;
  } cases[] = {
      {0, 100},  {1, 100},      {2, 101},
      {5, 102},  {6, 300},  // the second ramp begins
      {15, 300}, {16, 200},     {25, 200},
      {26, 200}, {100000, 200},  // after the end the last tone stays on
  };
  for (const auto& c : cases) EXPECT_EQ(SweepToneAt(sweep, c.ms), c.hertz) << c.ms;
  // A sweep without ramps has no last tone to hold, so the answer is 0.
  EXPECT_EQ(SweepToneAt(ToneSweep{}, 0), 0);
}

}  // namespace
}  // namespace platform
