// The regulating plant closes the gap between demand and the other plants, and the
// pumped-storage plant runs within what its reservoir holds.
#include "core/day_rules.h"

namespace core {
namespace {

// In hours of PS output at maxPower, the unit of storageLevel.
constexpr double kFullReservoir = 2.0;
constexpr double kPumpingPerLevel = 840.0;  // MWh of pumping that refill one hour at full output

}  // namespace

// Works on hour + 1, where the outputs of the other plants must already stand. With no regulating
// plant, a is 0 and the regulated value lands in the unused element 0.
void BalanceHour(DayState& day) {
  const int h = day.hour;
  const int next = h + 1;
  const int a = day.autoPlant;
  // Noted before RunPumpedStorage, which can reset autoPlant to 0 when the reservoir runs dry.
  day.autoPlantUsed = static_cast<std::int8_t>(a);
  double& total = day.totalOutput[next];
  total = 0.0;
  for (int p = 1; p <= kPlants; ++p) {
    if (p != a) total += day.output[next][p];
  }
  const double low = day.autoMinActive[next];
  const double high = day.autoMaxActive[next];
  // Counting the minimum in first makes the gap the need above it: others 2000, range 100 to 300
  // and demand 2250 give gap 150, output 250, total 2250.
  total += low;
  day.balanceGap = day.demand[next] - total;
  double& regulated = day.output[next][a];
  if (day.balanceGap < 0) {
    regulated = low;
  } else if (day.balanceGap <= high - low) {
    regulated = low + day.balanceGap;
  } else {
    regulated = high;
  }
  total = (total + regulated) - low;
  if (a == kPS) {
    // The reservoir may cut the wanted output, so the total swaps it for what PS really delivers.
    day.plan[h][kPS] = day.output[next][kPS];
    RunPumpedStorage(day);
    total = (total - day.plan[h][kPS]) + day.output[next][kPS];
  }
}

void RunPumpedStorage(DayState& day) {
  const int h = day.hour;
  const int next = h + 1;
  const double plan = day.plan[h][kPS];
  if (plan < 0) {
    PumpIntoStorage(day);
    return;
  }
  day.storageLevel[next] = day.storageLevel[h] - plan / day.maxPower[kPS];
  // A level of exactly 0 already counts as exhausted.
  if (day.storageLevel[next] > 0) {
    day.output[next][kPS] = plan;
    day.plan[next][kPS] = plan;
  } else {
    StorageExhausted(day);
  }
}

void PumpIntoStorage(DayState& day) {
  const int h = day.hour;
  const int next = h + 1;
  const double plan = day.plan[h][kPS];
  // plan is negative here, so the level rises: -420 adds 0.5.
  day.storageLevel[next] = day.storageLevel[h] - plan / kPumpingPerLevel;
  day.output[next][kPS] = plan;
  day.plan[next][kPS] = plan;
  if (day.storageLevel[next] > kFullReservoir) {
    // Pumps only what still fits: from level 1.8, a plan of -420 would reach 2.3, so the output
    // becomes -168.
    day.output[next][kPS] = -Round((kFullReservoir - day.storageLevel[h]) * kPumpingPerLevel);
    day.storageLevel[next] = kFullReservoir;
    day.plan[next][kPS] = 0;
  }
}

void StorageExhausted(DayState& day) {
  const int h = day.hour;
  const int next = h + 1;
  // Delivers what is left: level 0.25 at 600 MW gives 150.
  day.output[next][kPS] = Round(day.maxPower[kPS] * day.storageLevel[h]);
  day.storageLevel[next] = 0;
  if (day.autoPlant == kPS) {
    day.autoPlant = 0;
    day.autoMaxSet[next] = 0;
    day.autoSet[next][kPS] = false;
    day.autoCodeSet[next].Assign("  ");
  }
  day.plan[next][kPS] = 0;
}

}  // namespace core
