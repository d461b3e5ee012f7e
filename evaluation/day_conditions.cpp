#include <algorithm>

#include "evaluation/best_plan.h"

namespace evaluation {

DayConditions ConditionsOf(const core::DayState& day) {
  DayConditions conditions;
  conditions.demand = day.demand;
  conditions.lastHour = std::clamp<int>(day.hour, 0, core::kLastHour);
  for (int k = 1; k < core::kHourSlots; ++k) conditions.riverOutput[k] = day.output[k][core::kLW];
  // Only GT to KE are tested for breakdowns, and not in the pass for hour 24.
  conditions.breakdownPass.fill(-1);
  for (int p = core::kGT; p <= core::kKE; ++p) {
    for (int k = 1; k <= core::kLastHour; ++k) {
      if (day.outOfService[k][p]) {
        conditions.breakdownPass[p] = k - 1;
        break;
      }
    }
  }
  return conditions;
}

}  // namespace evaluation
