// A plan played through the core: each hour the player's entries, made with the operations
// of the V command, then the core's hour pass with the day's recorded chance.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "evaluation/best_plan.h"

namespace evaluation {

// One V command: a whole-MW value for the plant, or "A" (no value) to make it regulate.
struct PlantEntry {
  int plant = 0;
  std::optional<int> value;
};

// The entries of the hour day.hour, given the day as the player sees it then.
using HourPlanner = std::function<std::vector<PlantEntry>(const core::DayState& day)>;

// A new day with the conditions' demand, played hour by hour from 0 to lastHour: the planner's
// entries, then core::RunHourPass with a chance that gives the recorded river outputs and
// breakdowns; before 24, the pass of lastHour itself is not run. A plant due to break down in a
// pass must not regulate in it; if a planner leaves it regulating, its current output is entered as
// its plan first.
PlanOutcome ReplayDay(const DayConditions& conditions, const HourPlanner& planner);

// The start of the day that every plan begins from: the built-in plants, the conditions'
// demand, hour 0 balanced.
core::DayState NewDayOf(const DayConditions& conditions);

// The river output that the replay gives hour k (1..25): the recorded one where LW can deliver
// it, else the nearest that it can.
double RiverOutputAt(const DayConditions& conditions, int k, double most);

}  // namespace evaluation
