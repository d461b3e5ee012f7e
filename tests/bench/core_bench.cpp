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
#include "core/real_runs.h"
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
    state_ = kJumps[0].From(state_);
    if (breakdownEvery_ > 0 && --untilBreakdown_ == 0) {
      untilBreakdown_ = breakdownEvery_;
      return 0.001;
    }
    return Uniform(state_);
  }
  // The numbers of Next in turn, the states four at a time, each worked out from the one before
  // the four, so that they do not wait for one another; then the breakdowns in their places.
  bool DrawAhead(std::span<double> draws) override {
    std::uint32_t state = state_;
    std::size_t i = 0;
    for (; i + kJumps.size() <= draws.size(); i += kJumps.size()) {
      for (std::size_t k = 0; k < kJumps.size(); ++k) draws[i + k] = Uniform(kJumps[k].From(state));
      state = kJumps.back().From(state);
    }
    for (; i < draws.size(); ++i) {
      state = kJumps[0].From(state);
      draws[i] = Uniform(state);
    }
    state_ = state;
    if (breakdownEvery_ == 0) return true;
    std::size_t at = static_cast<std::size_t>(untilBreakdown_) - 1;  // the next breakdown's place
    for (; at < draws.size(); at += static_cast<std::size_t>(breakdownEvery_)) draws[at] = 0.001;
    untilBreakdown_ = static_cast<int>(at - draws.size()) + 1;
    return true;
  }

 private:
  // k + 1 steps at once: state × a^(k+1) + c × (a^k + … + a + 1), modulo 2^32.
  struct Jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
    std::uint32_t From(std::uint32_t state) const { return state * multiplier + increment; }
  };
  static constexpr std::uint32_t kMultiplier = 1664525u;
  static constexpr std::uint32_t kIncrement = 1013904223u;
  static constexpr std::array<Jump, 4> kJumps = [] {
    std::array<Jump, 4> jumps{};
    Jump jump{kMultiplier, kIncrement};
    for (Jump& each : jumps) {
      each = jump;
      jump = {jump.multiplier * kMultiplier, jump.increment * kMultiplier + kIncrement};
    }
    return jumps;
  }();

  static double Uniform(std::uint32_t state) { return 0.01 + 0.99 / 4294967296.0 * state; }

  int breakdownEvery_;
  int untilBreakdown_;
  std::uint32_t state_ = 12345;
};

// True when the draws made ahead, in groups of every size that the day asks for, are those of
// Next, breakdowns included.
bool GroupedAsOneByOne(int breakdownEvery) {
  LinearCongruential grouped(breakdownEvery);
  LinearCongruential single(breakdownEvery);
  std::array<double, 50> draws{};
  for (int round = 0; round < 100; ++round) {
    for (const std::size_t size : {std::size_t{7}, std::size_t{8}, std::size_t{1}, draws.size()}) {
      if (!grouped.DrawAhead(std::span(draws).first(size))) return false;
      for (std::size_t i = 0; i < size; ++i) {
        if (draws[i] != single.Next()) return false;
      }
    }
  }
  return true;
}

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
  if (!GroupedAsOneByOne(0)) state.SkipWithError("grouped draws differ");
  LinearCongruential random;
  CountingSound sound;
  for (auto _ : state) PlayDay(random, sound);
  state.counters["siren steps"] =
      benchmark::Counter(static_cast<double>(sound.Steps()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeDay);

void WholeDayWithBreakdowns(benchmark::State& state) {
  if (!GroupedAsOneByOne(200)) state.SkipWithError("grouped draws differ");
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

// The same with the conversion that every processor has, as the web page and processors without
// AVX2 run it.
void EncodeAndDecodePortable(benchmark::State& state) {
  const core::DayState day = RecordToSave(state.range(0) != 0);
  core::DayState loaded{};
  for (auto _ : state) {
    const core::DayImage image = core::EncodeDayState(day, core::RealConversion::kPortable);
    benchmark::DoNotOptimize(
        core::DecodeDayStateChecked(image, loaded, core::RealConversion::kPortable));
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(EncodeAndDecodePortable)->ArgName("played")->Arg(0)->Arg(1)->Apply(RecordStatistics);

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
