// What stands between the player's plan and the delivered output: the values a plant can
// run at, the choice of the regulating plant, start-up times, the hourly carries and the
// domestic-coal obligation; and the random variation of the demand.
#include <cstdint>
#include <limits>

#include "core/day_rules.h"

namespace core {
namespace {

constexpr int kGtBlock = 50;        // one gas turbine
constexpr int kPumpBlock = 70;      // one pumping machine set
constexpr int kMostPumping = -420;  // six sets

// Round(value) as a 16-bit whole number; a value outside that range (or NaN) gives 0, which
// no check lets through as anything but 0.
int RoundToInteger(double value) {
  using Limits = std::numeric_limits<std::int16_t>;
  const double rounded = Round(value);
  return rounded >= Limits::min() && rounded <= Limits::max() ? static_cast<int>(rounded) : 0;
}

bool CanRunAt(const DayState& day, int p, int v) {
  switch (p) {
    case kGT:
      return v >= 0 && v % kGtBlock == 0 && v <= day.maxPower[p];
    case kPS:
      return (v >= 0 || (v % kPumpBlock == 0 && v >= kMostPumping)) && v <= day.maxPower[p];
    case kGA:
    case kOE:
    case kK1:
    case kK2:
    case kK3:
      return v >= day.maxPower[p] / 3.0 && v <= day.maxPower[p];
    case kKE:
      return v >= day.maxPower[p] / 2.0 && v <= day.maxPower[p];
    default:
      return true;  // LW is not planned; the V command refuses it before
  }
}

// The flags of plants 1..9 from one hour's row into another's, element 0 left as it is.
void CopyPlants(const PlantArray<bool>& from, PlantArray<bool>& to) {
  for (int p = 1; p <= kPlants; ++p) to[p] = from[p];
}

void EndRegulation(DayState& day, int p) {
  const int h = day.hour;
  day.autoPlant = 0;
  day.autoSet[h][p] = false;
  day.autoCodeSet[h].Assign("  ");
  day.autoMaxSet[h] = 0.0;
  day.autoMinSet[h] = 0.0;
}

}  // namespace

void VaryDemand(DayState& day, RandomSource& random) {
  for (int k = 0; k <= kLastHour; ++k) {
    const double r1 = random.Next();
    const double r2 = random.Next();
    day.demand[k] = day.demand[k] * 0.05 * (r2 - r1) + day.demand[k];
  }
}

void CheckEntryValue(DayState& day) {
  const int v = RoundToInteger(day.entryValue);
  day.entryValue = CanRunAt(day, day.selectedPlant, v) ? v : 0;
}

void PlanEnteredValue(DayState& day) {
  const int p = day.selectedPlant;
  const int h = day.hour;
  CheckEntryValue(day);
  day.plan[h][p] = day.outOfService[h][p] ? 0.0 : day.entryValue;
  if (day.autoPlant == p) EndRegulation(day, p);
}

bool CanChooseAutoPlant(const DayState& day) {
  const int p = day.selectedPlant;
  return day.entryText.View() == "A" && p >= kPS && p <= kK3 && p != kGT &&
         day.startUpLeft[p] == 0 && !day.outOfService[day.hour][p] &&
         (day.storageLevel[day.hour] > 0 || p != kPS);
}

void ChooseAutoPlant(DayState& day) {
  const int h = day.hour;
  const int p = day.selectedPlant;
  if (day.autoPlant > 0 && day.autoActive[h][day.autoPlant]) {
    day.plan[h][day.autoPlant] = day.output[h][day.autoPlant];
  }
  for (int q = 1; q <= kK3; ++q) day.autoSet[h][q] = false;
  day.autoSet[h][p] = true;
  day.autoCodeSet[h].Assign(day.plantCode[p].View());
  day.autoMaxSet[h] = day.maxPower[p];
  day.autoMinSet[h] = p == kPS ? 0.0 : day.maxPower[p] / 3.0;
  day.autoPlant = static_cast<std::int8_t>(p);
}

void ApplyStartUp(DayState& day) {
  const int p = day.plantIndex;
  if (p < 1 || p > kPlants) return;
  const int h = day.hour;
  const double plan = day.plan[h][p];
  if (plan > 0 && day.startUpLeft[p] > 0) --day.startUpLeft[p];
  if (plan == 0 && day.startUpTime[p] > day.startUpLeft[p]) ++day.startUpLeft[p];
  day.output[h + 1][p] = day.startUpLeft[p] == 0 ? plan : day.output[h][p];
  if (plan == 0) day.output[h + 1][p] = 0;
}

void CarryAutoSettings(DayState& day) {
  const int h = day.hour;
  const int next = h + 1;
  day.autoMinActive[next] = day.autoMinSet[h];
  day.autoMaxActive[next] = day.autoMaxSet[h];
  day.autoCodeActive[next] = day.autoCodeSet[h];
  day.autoCodeSet[next] = day.autoCodeSet[h];
  day.autoMinSet[next] = day.autoMinSet[h];
  day.autoMaxSet[next] = day.autoMaxSet[h];
}

void CarryAutoFlags(DayState& day) {
  const int h = day.hour;
  CopyPlants(day.autoSet[h], day.autoActive[h + 1]);
  CopyPlants(day.autoSet[h], day.autoSet[h + 1]);
}

void CarryOutOfService(DayState& day) {
  const int h = day.hour;
  CopyPlants(day.outOfService[h], day.outOfService[h + 1]);
}

void DeductObligation(DayState& day) {
  day.obligationLeft -= day.output[day.hour + 1][kK2];
  if (day.obligationLeft < 0) {
    day.obligationLeft = 0;
    day.obligationMet = true;
  }
}

}  // namespace core
