#include "evaluation/plan_replay.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/day_rules.h"

namespace evaluation {
namespace {

// What the breakdown test draws for a plant that breaks down, and for one that does not.
constexpr double kBreaksDown = 0.0;
constexpr double kStaysInService = 0.5;
using core::kRiverSpread;
constexpr double kHighestDraw = 0.99;

class SilentSound final : public core::SoundOutput {
 public:
  void NoSound() override {}
  void PlaySweep(const platform::ToneSweep&) override {}
};

// The draws of one pass, in the order the pass makes them.
class RecordedDraws final : public core::RandomSource {
 public:
  explicit RecordedDraws(std::vector<double> draws) : draws_(std::move(draws)) {}
  double Next() override { return next_ < draws_.size() ? draws_[next_++] : kStaysInService; }

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

// The draw that makes LW deliver `output`: Round(maxPower - draw × 7) = output.
double RiverDraw(double maxPower, double output) {
  return std::clamp((maxPower - output) / kRiverSpread, 0.0, kHighestDraw);
}

// One per tested plant (GT to KE, not the regulating plant, only before hour 24), then LW's.
std::vector<double> DrawsOfPass(const DayConditions& conditions, const core::DayState& day) {
  std::vector<double> draws;
  const int h = day.hour;
  if (h < core::kLastHour) {
    for (int p = core::kGT; p <= core::kKE; ++p) {
      if (p == day.autoPlant) continue;
      draws.push_back(conditions.breakdownPass[p] == h ? kBreaksDown : kStaysInService);
    }
  }
  const double most = day.maxPower[core::kLW];
  const double recorded = h + 1 < core::kHourSlots ? conditions.riverOutput[h + 1] : most;
  draws.push_back(RiverDraw(most, recorded));
  return draws;
}

void EnterValue(core::DayState& day, int plant, int value) {
  day.selectedPlant = static_cast<std::int8_t>(plant);
  day.entryText.Assign(std::to_string(value));
  day.entryValue = value;
  core::PlanEnteredValue(day);
}

// As the V command takes it: "A" makes the plant regulate when it can, and is otherwise a
// value of 0.
void Enter(core::DayState& day, const PlantEntry& entry) {
  if (entry.plant < core::kPS || entry.plant > core::kKE) return;
  if (entry.value) return EnterValue(day, entry.plant, *entry.value);
  day.selectedPlant = static_cast<std::int8_t>(entry.plant);
  day.entryText.Assign("A");
  if (core::CanChooseAutoPlant(day)) {
    core::ChooseAutoPlant(day);
  } else {
    day.entryValue = 0;
    core::PlanEnteredValue(day);
  }
}

// A regulating plant skips the breakdown test; one due to break down now takes a plan instead.
void KeepBreakdownDue(const DayConditions& conditions, core::DayState& day) {
  const int a = day.autoPlant;
  if (a == 0 || conditions.breakdownPass[a] != day.hour) return;
  EnterValue(day, a, static_cast<int>(core::Round(day.output[day.hour][a])));
}

}  // namespace

core::DayState NewDayOf(const DayConditions& conditions) {
  core::DayState day{};
  core::SetUpNewDay(day);
  for (int k = 0; k <= core::kLastHour; ++k) day.demand[k] = conditions.demand[k];
  day.introShown = true;
  core::SetUpPlants(day);
  day.selectedPlant = core::kPS;
  core::BalanceHourZero(day);
  return day;
}

double RiverOutputAt(const DayConditions& conditions, int k, double most) {
  const double recorded = k >= 1 && k < core::kHourSlots ? conditions.riverOutput[k] : most;
  return core::Round(most - RiverDraw(most, recorded) * kRiverSpread);
}

PlanOutcome ReplayDay(const DayConditions& conditions, const HourPlanner& planner) {
  const int last = std::clamp(conditions.lastHour, 0, core::kLastHour);
  core::DayState day = NewDayOf(conditions);
  SilentSound sound;
  for (int h = 0; h <= last; ++h) {
    day.hour = static_cast<std::int8_t>(h);
    for (const PlantEntry& entry : planner(day)) Enter(day, entry);
    KeepBreakdownDue(conditions, day);
    // A day judged up to an earlier hour was saved during that hour's commands: the plan
    // stops there as well, and its file loads at the same hour.
    if (h == last && last < core::kLastHour) break;
    day.lastKey = 'W';
    RecordedDraws draws(DrawsOfPass(conditions, day));
    core::RunHourPass(day, draws, sound);
  }
  if (last == core::kLastHour) core::ComputeDayResults(day);
  return {day, RecomputeResults(day, last)};
}

}  // namespace evaluation
