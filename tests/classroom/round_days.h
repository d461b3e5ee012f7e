// The records that a pupil's page hands in for a round's day: one at the start of every hour
// from hour 1 on and one after the day's results, played through the core with the round's
// random numbers by a simple player.
#pragma once

#include <cstdint>
#include <vector>

#include "core/day_rules.h"
#include "platform/pc/clock.h"
#include "tests/core/core_test_support.h"

namespace classroom_test {

class RoundRandom final : public core::RandomSource {
 public:
  explicit RoundRandom(std::uint64_t seed) : random_(seed) { random_.Randomize(); }
  double Next() override { return random_.Next(); }

 private:
  platform::EmulatedRandom random_;
};

using Record = std::vector<std::uint8_t>;

inline Record RecordOf(const core::DayState& day) {
  const core::DayImage image = core::EncodeDayState(day);
  return Record(image.begin(), image.end());
}

// player picks one of a few ways to run the coal plants, so that the days differ.
inline std::vector<Record> RoundDayRecords(std::uint64_t seed, int player) {
  RoundRandom random(seed);
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  std::vector<Record> records;
  while (true) {
    if (day.hour > 0) records.push_back(RecordOf(day));
    if (day.hour == 0) {
      core_test::EnterValue(day, core::kK1, day.maxPower[core::kK1]);
      if (player % 2 == 1) core_test::EnterValue(day, core::kK3, day.maxPower[core::kK3]);
      core_test::EnterAuto(day, core::kGA);
    }
    if (day.hour == 6 && player % 3 == 2) core_test::EnterValue(day, core::kOE, 200);
    core::RunHourPass(day, random, sound);
    if (day.hour >= core::kLastHour) break;
    ++day.hour;
  }
  core::ComputeDayResults(day);
  records.push_back(RecordOf(day));
  return records;
}

}  // namespace classroom_test
