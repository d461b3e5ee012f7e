// Days played through the core by a scripted random player, with the entries it made, for the
// tests of the best plan and its replay.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "core/day_rules.h"
#include "evaluation/plan_replay.h"
#include "tests/core/core_test_support.h"

namespace evaluation_test {

// Uniform draws from a seeded generator; a breakdown test of a listed (pass, plant) draws 0, so
// that the plant breaks down then.
class SeededChance final : public core::RandomSource {
 public:
  SeededChance(std::uint64_t seed, const core::DayState& day,
               std::vector<std::pair<int, int>> breakdowns)
      : engine_(seed), day_(day), breakdowns_(std::move(breakdowns)) {}
  double Next() override {
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    for (const auto& [pass, plant] : breakdowns_) {
      if (day_.hour == pass && day_.plantIndex == plant) return 0.0;
    }
    return r;
  }

 private:
  std::mt19937_64 engine_;
  const core::DayState& day_;
  std::vector<std::pair<int, int>> breakdowns_;
};

// A player who enters a few values or "A" for random plants each hour.
class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : engine_(seed) {}
  std::vector<evaluation::PlantEntry> Entries(const core::DayState& day) {
    std::vector<evaluation::PlantEntry> entries;
    const int count = Pick(0, 3);
    for (int i = 0; i < count; ++i) {
      const int plant = Pick(core::kPS, core::kKE);
      const int most = day.maxPower[plant];
      switch (Pick(0, 4)) {
        case 0:
          entries.push_back({plant, std::nullopt});
          break;
        case 1:
          entries.push_back({plant, 0});
          break;
        case 2:
          entries.push_back({plant, most});
          break;
        case 3:
          entries.push_back({plant, plant == core::kPS ? -70 * Pick(1, 6) : 50 * Pick(1, 6)});
          break;
        default:
          entries.push_back({plant, Pick(most / 3, most)});
          break;
      }
    }
    return entries;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  std::mt19937_64 engine_;
};

// A player who follows a given day's plan and changes a few of its entries at random: plans
// near the best one, which the bound must hold against as well.
class PerturbingPlayer {
 public:
  PerturbingPlayer(std::uint64_t seed, const core::DayState& followed)
      : engine_(seed), followed_(followed), random_(seed * 3 + 2) {}
  std::vector<evaluation::PlantEntry> Entries(const core::DayState& day) {
    const int h = day.hour;
    std::vector<evaluation::PlantEntry> entries;
    for (int p = core::kPS; p <= core::kKE; ++p) {
      if (followed_.autoSet[h][p]) {
        entries.push_back({p, std::nullopt});
      } else {
        entries.push_back({p, static_cast<int>(core::Round(followed_.plan[h][p]))});
      }
    }
    if (std::uniform_int_distribution<int>(0, 2)(engine_) == 0) {
      for (const auto& changed : random_.Entries(day)) entries.push_back(changed);
    }
    return entries;
  }

 private:
  std::mt19937_64 engine_;
  const core::DayState& followed_;
  RandomPlayer random_;
};

// Enters one player entry as the V command does.
inline void Enter(core::DayState& day, const evaluation::PlantEntry& entry) {
  if (entry.value) return core_test::EnterValue(day, entry.plant, *entry.value);
  if (!core_test::EnterAuto(day, entry.plant)) core_test::EnterValue(day, entry.plant, 0);
}

struct PlayedDay {
  core::DayState day;  // as saved at lastHour (after the last pass and its results for 24)
  std::vector<std::vector<evaluation::PlantEntry>> entries;  // of each hour
};

// A new day played up to lastHour by the random player, with a real chance for the demand,
// the river and the breakdowns.
inline PlayedDay PlayDay(std::uint64_t seed, int lastHour,
                         std::vector<std::pair<int, int>> breakdowns = {}) {
  PlayedDay played;
  core::DayState& day = played.day;
  SeededChance chance(seed, day, std::move(breakdowns));
  day = core_test::StartedDay(chance);
  RandomPlayer player(seed * 7 + 1);
  core_test::SilentSound sound;
  for (int h = 0; h <= lastHour; ++h) {
    day.hour = static_cast<std::int8_t>(h);
    played.entries.push_back(player.Entries(day));
    for (const auto& entry : played.entries.back()) Enter(day, entry);
    if (h == lastHour && h < core::kLastHour) break;  // saved during its commands
    core::RunHourPass(day, chance, sound);
  }
  if (lastHour == core::kLastHour) core::ComputeDayResults(day);
  return played;
}

}  // namespace evaluation_test
