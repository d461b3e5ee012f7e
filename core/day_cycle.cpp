// The core's share of the day cycle: the balance of hour 0 at the start of the day and the
// pass of the hour loop that follows the player's commands.
#include "core/day_rules.h"

namespace core {
namespace {

// One plant of the plant loop, p = plantIndex, which is not the regulating plant.
void RunPlant(DayState& day, RandomSource& random, SoundOutput& sound) {
  const int p = day.plantIndex;
  const int h = day.hour;
  if (p == kPS) RunPumpedStorage(day);
  if (TestsBreakdownInPass(day, p)) TestBreakdown(day, random, sound);
  if (p >= kGA) ApplyStartUp(day);
  if (p == kGT) day.output[h + 1][kGT] = day.plan[h][kGT];
  if (p != kPS) day.plan[h + 1][p] = day.plan[h][p];
}

void RunRiverPlant(DayState& day, RandomSource& random) {
  const int next = day.hour + 1;
  day.output[next][kLW] = RiverOutput(day.maxPower[kLW], random.Next());
  day.plan[next][kLW] = day.maxPower[kLW];
}

}  // namespace

bool TestsBreakdownInPass(const DayState& day, int p) {
  return p >= kGT && p <= kKE && p != day.autoPlant && day.hour < kLastHour;
}

double RiverOutput(double maxPower, double draw) {
  return Round(maxPower - draw * kRiverSpread);
}

void SetUpDay(DayState& day, RandomSource& random, const std::function<void()>& betweenVariations) {
  SetUpNewDay(day);
  VaryDemand(day, random);
  if (betweenVariations) betweenVariations();
  day.introShown = true;
  VaryDemand(day, random);
  SetUpPlants(day);
  day.selectedPlant = kPS;
}

void BalanceHourZero(DayState& day) {
  day.totalOutput[0] = 0;
  for (int p = 1; p <= kPlants; ++p) day.totalOutput[0] += day.output[0][p];
  day.demand[0] = day.totalOutput[0];
}

void RunHourPass(DayState& day, RandomSource& random, SoundOutput& sound) {
  if (day.hour < 0 || day.hour > kLastHour) return;
  day.message.Assign("                   ");
  CarryAutoSettings(day);
  CarryAutoFlags(day);
  CarryOutOfService(day);
  for (day.plantIndex = kPS; day.plantIndex <= kKE; ++day.plantIndex) {
    if (day.plantIndex != day.autoPlant) RunPlant(day, random, sound);
  }
  RunRiverPlant(day, random);
  BalanceHour(day);
  if (!day.obligationMet) DeductObligation(day);
}

}  // namespace core
