// The rules of the day. Every operation acts on the one DayState, with its hour (and where
// stated the selected plant or plantIndex) as its subject; h is the hour, H = h + 1. The hour
// is one of 0..24 (DecodeDayState refuses any other) and the selected plant one of 1..9.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/day_services.h"
#include "core/day_state.h"

namespace core {

// Rounds to the nearest whole number, halves away from zero, as std::round does (the sign of
// a zero kept; NaN, infinities and whole numbers from 2^52 on unchanged), without the call into
// the C library and without a branch on the fraction, which is random for the LW output.
inline double Round(double value) {
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52: from here on every double is whole
  const double size = std::fabs(value);
  if (!(size < kAllWhole)) return value;
  const auto whole = static_cast<double>(static_cast<std::int64_t>(size));  // toward zero
  const double up = size - whole >= 0.5 ? 1.0 : 0.0;                        // exact difference
  return std::copysign(whole + up, value);
}

// Built-in day.
void SetUpNewDay(DayState& day);
void SetUpPlants(DayState& day);

// Plant operating rules.
void VaryDemand(DayState& day, RandomSource& random);
void CheckEntryValue(DayState& day);  // for selectedPlant
void ChooseAutoPlant(DayState& day);  // for selectedPlant
// The value entered for selectedPlant: entryValue, after CheckEntryValue, becomes the plant's
// plan for the hour (0 while it is out of service), and a regulating plant stops regulating.
void PlanEnteredValue(DayState& day);
// True when the "A" entry makes selectedPlant the regulating plant: entryText is "A", the plant
// can regulate (PS, GA, OE, K1, K2, K3), is warm and in service, and PS has water left.
bool CanChooseAutoPlant(const DayState& day);
void ApplyStartUp(DayState& day);  // for plantIndex; nothing happens outside 1..9
void CarryAutoSettings(DayState& day);
void CarryAutoFlags(DayState& day);
void CarryOutOfService(DayState& day);
void DeductObligation(DayState& day);

// Hourly balance.
void BalanceHour(DayState& day);
void RunPumpedStorage(DayState& day);
void PumpIntoStorage(DayState& day);
void StorageExhausted(DayState& day);

// Breakdowns.
// For plantIndex; nothing happens outside 1..9.
void TestBreakdown(DayState& day, RandomSource& random, SoundOutput& sound);
void BreakDown(DayState& day, SoundOutput& sound);
void Siren(SoundOutput& sound);

// Results of the day.
void ComputeDayResults(DayState& day);

// Hour 0 of a fresh day: the total output of hour 0 becomes its demand.
void BalanceHourZero(DayState& day);

// The rules that follow the player's commands of an hour: the message is cleared, the
// settings are carried, the plants run, LW draws its output, the balance is formed and the
// obligation deducted. Fills hour + 1; does nothing when hour lies outside 0..24.
void RunHourPass(DayState& day, RandomSource& random, SoundOutput& sound);

}  // namespace core
