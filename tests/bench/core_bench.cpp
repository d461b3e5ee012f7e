// A whole day through the core, and one save and load of the record.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

// A cheap generator, so that the day and not the random numbers is measured.
class LinearCongruential final : public core::RandomSource {
 public:
  double Next() override {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ / 4294967296.0;
  }

 private:
  std::uint32_t state_ = 12345;
};

void WholeDay(benchmark::State& state) {
  LinearCongruential random;
  core_test::SilentSound sound;
  for (auto _ : state) {
    core::DayState day = core_test::StartedDay(random);
    core_test::EnterValue(day, core::kK1, 300);
    core_test::EnterValue(day, core::kGA, 300);
    for (day.hour = 0; day.hour <= core::kLastHour; ++day.hour) {
      if (day.hour == 2) core_test::EnterAuto(day, core::kGA);
      if (day.hour == 7) core_test::EnterValue(day, core::kPS, 300);
      core::RunHourPass(day, random, sound);
    }
    day.hour = core::kLastHour;
    core::ComputeDayResults(day);
    benchmark::DoNotOptimize(day);
  }
}
BENCHMARK(WholeDay);

void EncodeAndDecode(benchmark::State& state) {
  LinearCongruential random;
  core::DayState day = core_test::StartedDay(random);
  core::DayState loaded{};
  for (auto _ : state) {
    const core::DayImage image = core::EncodeDayState(day);
    benchmark::DoNotOptimize(core::DecodeDayState(image, loaded));
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(EncodeAndDecode);

}  // namespace

BENCHMARK_MAIN();
