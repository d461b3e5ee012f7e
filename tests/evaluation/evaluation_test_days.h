// Day files for the evaluation's tests: days run by the core's rules, as images.
#pragma once

#include <string>
#include <vector>

#include "core/day_rules.h"
#include "evaluation/class_evaluation.h"
#include "tests/core/core_test_support.h"

namespace evaltest {

// A whole day, its results computed as at the end of the day. The draws give the demand
// curve (the first 100) and the run-of-river output; breakdowns only for draws below 0.003.
inline core::DayState EndedDay(std::vector<double> draws, double gtPlan = 0) {
  core_test::CyclingRandom random(std::move(draws));
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  day.plan[0][core::kGT] = gtPlan;
  for (;; ++day.hour) {
    core::RunHourPass(day, random, sound);
    if (day.hour == core::kLastHour) break;
  }
  core::ComputeDayResults(day);
  return day;
}

// The day as saved during the commands of an earlier hour: nothing of the later hours yet.
inline core::DayState SavedDuringHour(core::DayState day, int hour) {
  day.hour = static_cast<std::int8_t>(hour);
  for (int k = hour + 1; k < core::kHourSlots; ++k) {
    day.output[k] = {};
    day.plan[k] = {};
    day.totalOutput[k] = 0;
    day.storageLevel[k] = 0;
  }
  day.totalCost = day.totalDemand = day.surplusPenalty = day.shortfallPenalty = 0;
  return day;
}

inline std::string ImageText(const core::DayState& day) {
  const core::DayImage image = core::EncodeDayState(day);
  return {image.begin(), image.end()};
}

// Days measured against the merit-order plan alone, as in a build without the solver: quick,
// for tests of what does not depend on the best plan.
inline evaluation::PlanSearch MeritOrderSearch() {
  return {[](const evaluation::DayConditions& conditions) {
            evaluation::BestPlan best;
            best.plan = evaluation::MeritOrderPlan(conditions);
            return best;
          },
          evaluation::MeritOrderPlan};
}

}  // namespace evaltest
