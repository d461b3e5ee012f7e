// A whole day through the core, with and without breakdowns, and one save and load of the
// record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

// A cheap generator, so that the day and not the random numbers is measured. Every
// breakdownEvery-th draw is one that breaks a plant down (0 for none); the other draws lie above
// every breakdown risk.
class LinearCongruential final : public core::RandomSource {
 public:
  explicit LinearCongruential(int breakdownEvery = 0)
      : breakdownEvery_(breakdownEvery), untilBreakdown_(breakdownEvery) {}
  double Next() override {
    state_ = state_ * 1664525u + 1013904223u;
    if (breakdownEvery_ > 0 && --untilBreakdown_ == 0) {
      untilBreakdown_ = breakdownEvery_;
      return 0.001;
    }
    return Uniform(state_);
  }

 private:
  static double Uniform(std::uint32_t state) { return 0.01 + 0.99 / 4294967296.0 * state; }

  int breakdownEvery_;
  int untilBreakdown_;
  std::uint32_t state_ = 12345;
};

void PlayDay(core::RandomSource& random, core::SoundOutput& sound) {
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

// The siren sounds at every breakdown: through a speaker that only counts its steps, so that
// what the core hands over is measured and not the time that the sound takes.
class CountingSound final : public core::SoundOutput {
 public:
  void NoSound() override {}
  void PlaySweep(const platform::ToneSweep& sweep) override {
    steps_ += platform::SweepSteps(sweep);
  }
  std::int64_t Steps() const { return steps_; }

 private:
  std::int64_t steps_ = 0;
};

void WholeDay(benchmark::State& state) {
  LinearCongruential random;
  CountingSound sound;
  for (auto _ : state) PlayDay(random, sound);
  state.counters["siren steps"] =
      benchmark::Counter(static_cast<double>(sound.Steps()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeDay);

void WholeDayWithBreakdowns(benchmark::State& state) {
  LinearCongruential random(200);
  CountingSound sound;
  for (auto _ : state) PlayDay(random, sound);
  state.counters["siren steps"] =
      benchmark::Counter(static_cast<double>(sound.Steps()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeDayWithBreakdowns);

// The record as saved at the start of the day, where the hours still to come hold zeros, and as
// saved at its end, where every hour holds values.
core::DayState RecordToSave(bool played) {
  LinearCongruential random;
  core::DayState day = core_test::StartedDay(random);
  if (played) {
    core_test::SilentSound sound;
    core_test::EnterValue(day, core::kK1, 300);
    core_test::EnterValue(day, core::kGA, 300);
    for (day.hour = 0; day.hour <= core::kLastHour; ++day.hour) {
      if (day.hour == 2) core_test::EnterAuto(day, core::kGA);
      core::RunHourPass(day, random, sound);
    }
    day.hour = core::kLastHour;
    core::ComputeDayResults(day);
  }
  return day;
}

// The machine is shared: the least time of the repetitions is the one least disturbed.
void RecordStatistics(benchmark::internal::Benchmark* benchmark) {
  benchmark->ComputeStatistics("min", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
}

void EncodeAndDecode(benchmark::State& state) {
  const core::DayState day = RecordToSave(state.range(0) != 0);
  core::DayState loaded{};
  for (auto _ : state) {
    const core::DayImage image = core::EncodeDayState(day);
    benchmark::DoNotOptimize(core::DecodeDayState(image, loaded));
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(EncodeAndDecode)->ArgName("played")->Arg(0)->Arg(1)->Apply(RecordStatistics);

void Encode(benchmark::State& state) {
  const core::DayState day = RecordToSave(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(core::EncodeDayState(day));
}
BENCHMARK(Encode)->ArgName("played")->Arg(0)->Arg(1)->Apply(RecordStatistics);

void Decode(benchmark::State& state) {
  const core::DayImage image = core::EncodeDayState(RecordToSave(state.range(0) != 0));
  core::DayState loaded{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::DecodeDayState(image, loaded));
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(Decode)->ArgName("played")->Arg(0)->Arg(1)->Apply(RecordStatistics);

}  // namespace

BENCHMARK_MAIN();
