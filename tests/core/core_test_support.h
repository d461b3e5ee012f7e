// Fakes of the core's services and the start of a day without a screen, shared by the core's
// tests, the fuzz target and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/day_rules.h"

namespace core_test {

// Returns the given values in turn and starts again after the last.
class CyclingRandom final : public core::RandomSource {
 public:
  explicit CyclingRandom(std::vector<double> values) : values_(std::move(values)) {}
  double Next() override {
    const double value = values_[draws_ % values_.size()];
    ++draws_;
    return value;
  }
  std::size_t Draws() const { return draws_; }

 private:
  std::vector<double> values_;
  std::size_t draws_ = 0;
};

// Notes every tone, each step of a sweep as one; silences as 0. The sweeps' time is summed.
class RecordingSound final : public core::SoundOutput {
 public:
  void NoSound() override { tones.push_back(0); }
  void PlaySweep(const platform::ToneSweep& sweep) override {
    platform::ForEachSweepStep(sweep, [this](std::int64_t, int hertz) { tones.push_back(hertz); });
    sweepMs += platform::SweepDurationMs(sweep);
    sweeps.push_back(sweep.name);
  }

  std::vector<int> tones;
  std::int64_t sweepMs = 0;
  std::vector<platform::SweepName> sweeps;
};

class SilentSound final : public core::SoundOutput {
 public:
  void NoSound() override {}
  void PlaySweep(const platform::ToneSweep&) override {}
};

// The start of the day as the day cycle runs it, without the introduction and the screen.
inline core::DayState StartedDay(core::RandomSource& random) {
  core::DayState day{};
  core::SetUpDay(day, random);
  core::BalanceHourZero(day);
  return day;
}

// The player's V command with a number, as the hour commands carry it out.
inline void EnterValue(core::DayState& day, int plant, double value) {
  day.selectedPlant = static_cast<std::int8_t>(plant);
  day.entryValue = value;
  core::PlanEnteredValue(day);
}

// The V command with "A"; false when the plant cannot regulate now.
inline bool EnterAuto(core::DayState& day, int plant) {
  day.selectedPlant = static_cast<std::int8_t>(plant);
  day.entryText.Assign("A");
  if (!core::CanChooseAutoPlant(day)) return false;
  core::ChooseAutoPlant(day);
  return true;
}

}  // namespace core_test
