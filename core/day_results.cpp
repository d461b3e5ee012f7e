// The figures that judge the day's dispatching; stored in the day file, never shown.
#include "core/day_rules.h"

namespace core {
namespace {

constexpr double kVariableShare = 0.7;  // of the fuel cost, in proportion to the output
constexpr double kFixedShare = 0.3;     // of the cost of the full output
constexpr double kSurplusWeight = 7;
constexpr double kShortfallWeight = 60;

}  // namespace

// The hour is the record's plantIndex and the plant its plantIndex2, the loop counters of the
// end-of-day computation, left behind the last hour and plant as the loops leave them.
void ComputeDayResults(DayState& day) {
  day.totalCost = 0;
  for (day.plantIndex = 0; day.plantIndex <= kLastHour; ++day.plantIndex) {
    const int k = day.plantIndex;
    for (day.plantIndex2 = 1; day.plantIndex2 <= kPlants; ++day.plantIndex2) {
      const int q = day.plantIndex2;
      const double output = day.output[k][q];
      if (output > 0) {
        day.totalCost = (day.costPerKwh[q] * kVariableShare * output + day.totalCost) +
                        day.costPerKwh[q] * kFixedShare * day.maxPower[q];
      }
      if (output == 0 && day.plan[k][q] > 0) day.totalCost = day.startUpCost[q] + day.totalCost;
    }
  }
  day.totalDemand = 0;
  day.surplusPenalty = 0;
  day.shortfallPenalty = 0;
  for (day.plantIndex = 0; day.plantIndex <= kLastHour; ++day.plantIndex) {
    const int k = day.plantIndex;
    const double delivered = day.totalOutput[k];
    const double demanded = day.demand[k];
    if (delivered > demanded) {
      day.surplusPenalty = (delivered - demanded) * kSurplusWeight + day.surplusPenalty;
    }
    if (demanded > delivered) {
      day.shortfallPenalty = (demanded - delivered) * kShortfallWeight + day.shortfallPenalty;
    }
    day.totalDemand = day.totalDemand + demanded;
  }
}

}  // namespace core
