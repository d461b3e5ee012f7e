#include "evaluation/day_figures.h"

#include <algorithm>

#include "core/day_rules.h"

namespace evaluation {
namespace {

const core::DayState& BuiltInPlants() {
  static const core::DayState plants = [] {
    core::DayState day{};
    core::SetUpNewDay(day);
    core::SetUpPlants(day);
    return day;
  }();
  return plants;
}

}  // namespace

DayFigures RecomputeResults(const core::DayState& day, int lastHour) {
  core::DayState copy = day;
  // A day is judged by the built-in costs, whatever tables its file holds.
  const core::DayState& plants = BuiltInPlants();
  copy.costPerKwh = plants.costPerKwh;
  copy.startUpCost = plants.startUpCost;
  copy.maxPower = plants.maxPower;
  const int last = std::clamp(lastHour, 0, core::kLastHour);
  // Hours after the last one take no part: no demand, no output, no plan.
  for (int k = last + 1; k <= core::kLastHour; ++k) {
    copy.demand[k] = 0;
    copy.totalOutput[k] = 0;
    copy.output[k].fill(0);
    copy.plan[k].fill(0);
  }
  core::ComputeDayResults(copy);
  return StoredResults(copy);
}

DayFigures StoredResults(const core::DayState& day) {
  return {day.totalCost, day.surplusPenalty, day.shortfallPenalty, day.totalDemand};
}

}  // namespace evaluation
