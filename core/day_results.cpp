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
// end-of-day computation. The sums are kept in locals, so that each addition does not wait for
// the record's field to be stored and read back; the order of the additions is unchanged.
void ComputeDayResults(DayState& day) {
  double cost = 0;
  for (day.plantIndex = 0; day.plantIndex <= kLastHour; ++day.plantIndex) {
    const int k = day.plantIndex;
    for (day.plantIndex2 = 1; day.plantIndex2 <= kPlants; ++day.plantIndex2) {
      const int q = day.plantIndex2;
      const double output = day.output[k][q];
      if (output > 0) {
        cost = (day.costPerKwh[q] * kVariableShare * output + cost) +
               day.costPerKwh[q] * kFixedShare * day.maxPower[q];
      }
      if (output == 0 && day.plan[k][q] > 0) cost = day.startUpCost[q] + cost;
    }
  }
  day.totalCost = cost;
  double demand = 0;
  double surplus = 0;
  double shortfall = 0;
  for (day.plantIndex = 0; day.plantIndex <= kLastHour; ++day.plantIndex) {
    const int k = day.plantIndex;
    const double delivered = day.totalOutput[k];
    const double demanded = day.demand[k];
    if (delivered > demanded) surplus = (delivered - demanded) * kSurplusWeight + surplus;
    if (demanded > delivered) shortfall = (demanded - delivered) * kShortfallWeight + shortfall;
    demand = demand + demanded;
  }
  day.totalDemand = demand;
  day.surplusPenalty = surplus;
  day.shortfallPenalty = shortfall;
}

}  // namespace core
