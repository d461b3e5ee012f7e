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
// end-of-day computation, left behind the last hour and plant as the loops leave them. The
// sums are kept in locals, so that each addition does not wait for the record's field to be
// stored and read back, and each plant's share of its costs is worked out once, with the same
// operations in the same order; the order of the additions is unchanged.
void ComputeDayResults(DayState& day) {
  PlantArray<double> variable{};  // per MW of output
  PlantArray<double> fixed{};     // per hour of any output
  for (int q = 1; q <= kPlants; ++q) {
    variable[q] = day.costPerKwh[q] * kVariableShare;
    fixed[q] = day.costPerKwh[q] * kFixedShare * day.maxPower[q];
  }
  double cost = 0;
  for (int k = 0; k <= kLastHour; ++k) {
    for (int q = 1; q <= kPlants; ++q) {
      const double output = day.output[k][q];
      if (output > 0) cost = (variable[q] * output + cost) + fixed[q];
      if (output == 0 && day.plan[k][q] > 0) cost = day.startUpCost[q] + cost;
    }
  }
  day.plantIndex2 = kPlants + 1;
  day.totalCost = cost;
  double demand = 0;
  double surplus = 0;
  double shortfall = 0;
  for (int k = 0; k <= kLastHour; ++k) {
    const double delivered = day.totalOutput[k];
    const double demanded = day.demand[k];
    if (delivered > demanded) surplus = (delivered - demanded) * kSurplusWeight + surplus;
    if (demanded > delivered) shortfall = (demanded - delivered) * kShortfallWeight + shortfall;
    demand = demand + demanded;
  }
  day.plantIndex = kLastHour + 1;
  day.totalDemand = demand;
  day.surplusPenalty = surplus;
  day.shortfallPenalty = shortfall;
}

}  // namespace core
