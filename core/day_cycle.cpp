// The core's share of the day cycle: the balance of hour 0 at the start of the day and the
// pass of the hour loop that follows the player's commands.
#include <cstddef>

#include "core/day_rules.h"
#include "core/draws.h"
#include "core/plant_pass.h"

namespace core {
namespace {

constexpr double kRiverSpread = 7;  // LW delivers its maximum less up to 7 MW

constexpr PString<80> kClearedMessage = [] {
  PString<80> message;
  message.Assign("                   ");
  return message;
}();

// The plants from GT to KE are tested for a breakdown before hour 24, each with one draw.
constexpr int kTestedPlants = kKE - kGT + 1;

// One plant from GT to KE, p = plantIndex, which is not the regulating plant, in hour h; tested
// for a breakdown before hour 24 only.
template <typename Draws>
void RunThermalPlant(DayState& day, int h, int p, Draws& draws, SoundOutput& sound) {
  if (h < kLastHour) TestBreakdown(day, h, p, draws.Next(), sound);
  if (p >= kGA) ApplyStartUp(day, h, p);
  if (p == kGT) day.output[h + 1][kGT] = day.plan[h][kGT];
  day.plan[h + 1][p] = day.plan[h][p];
}

void RunRiverPlant(DayState& day, int h, double draw) {
  const int next = h + 1;
  day.output[next][kLW] = Round(day.maxPower[kLW] - draw * kRiverSpread);
  day.plan[next][kLW] = day.maxPower[kLW];
}

// The plant loop of the pass, in hour h with the regulating plant a, then LW.
template <typename Draws>
void RunPlants(DayState& day, int h, int a, Draws& draws, SoundOutput& sound) {
  day.plantIndex = kPS;
  if (a != kPS) RunPumpedStorage(day);
#pragma GCC unroll 7
  for (int p = kGT; p <= kKE; ++p) {  // unrolled: what each plant does is decided when compiling
    if (p == a) continue;
    day.plantIndex = static_cast<std::int16_t>(p);
    RunThermalPlant(day, h, p, draws, sound);
  }
  day.plantIndex = kKE + 1;
  RunRiverPlant(day, h, draws.Next());
}

}  // namespace

void BalanceHourZero(DayState& day) {
  day.totalOutput[0] = 0;
  for (int p = 1; p <= kPlants; ++p) day.totalOutput[0] += day.output[0][p];
  day.demand[0] = day.totalOutput[0];
}

// A source that draws ahead makes the draws of the pass at its start, in the order in which the
// plants use them; no rule of the plant loop changes the regulating plant, so their number is
// known beforehand.
void RunHourPass(DayState& day, RandomSource& random, SoundOutput& sound) {
  if (day.hour < 0 || day.hour > kLastHour) return;
  day.message = kClearedMessage;
  CarryAutoSettings(day);
  CarryAutoFlags(day);
  CarryOutOfService(day);
  const int h = day.hour;
  const int a = day.autoPlant;
  const int tests = h < kLastHour ? kTestedPlants - (a >= kGT && a <= kKE ? 1 : 0) : 0;
  WithDraws<kTestedPlants + 1>(random, static_cast<std::size_t>(tests + 1),  // and LW's
                               [&](auto& draws) { RunPlants(day, h, a, draws, sound); });
  BalanceHour(day);
  if (!day.obligationMet) DeductObligation(day);
}

}  // namespace core
