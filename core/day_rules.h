// The rules of the day. Every operation acts on the one DayState, with its hour (and where
// stated the selected plant or plantIndex) as its subject; h is the hour, H = h + 1. The hour
// is one of 0..24 (DecodeDayState refuses any other) and the selected plant one of 1..9.
#pragma once

#include <cmath>
#include <functional>

#include "core/day_services.h"
#include "core/day_state.h"

namespace core {

// Rounds to the nearest whole number, halves away from zero.
inline double Round(double value) {
  return std::round(value);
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

// The built-in day with its demand varied twice, as the day cycle sets it up; between the two
// variations the program shows the typical curve (betweenVariations), and PS is selected.
// Hour 0 is not yet balanced (BalanceHourZero).
void SetUpDay(DayState& day, RandomSource& random,
              const std::function<void()>& betweenVariations = {});

// The rules that follow the player's commands of an hour: the message is cleared, the
// settings are carried, the plants run, LW draws its output, the balance is formed and the
// obligation deducted. Fills hour + 1; does nothing when hour lies outside 0..24.
//
// The pass draws from the random source in this order: one number for each plant that
// TestsBreakdownInPass, GT to KE in plant order, each drawn as its test runs; then one for LW.
void RunHourPass(DayState& day, RandomSource& random, SoundOutput& sound);

// True when the pass of the record's hour tests plant p for a breakdown, and so draws for it:
// p is one of GT to KE, not the regulating plant, and the hour is before 24.
bool TestsBreakdownInPass(const DayState& day, int p);

// LW delivers its maximum less up to kRiverSpread MW: Round(maxPower - draw × kRiverSpread),
// the product first, for a draw in [0, 1).
inline constexpr double kRiverSpread = 7;
double RiverOutput(double maxPower, double draw);

}  // namespace core
