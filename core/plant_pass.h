// The rules that the hour pass applies to each plant, defined here so that the pass compiles
// them in place with the plant known; the rules of the same names in day_rules.h, which take
// the plant from plantIndex, call them.
#pragma once

#include "core/day_rules.h"

namespace core {

inline constexpr double kNuclearRisk = 0.003;  // per hour
inline constexpr double kOtherRisk = 0.0028;

// The hour h is the record's hour, handed over so that it is not read again after each store
// (it is a byte, which any store may change as far as the compiler knows).

// TestBreakdown for plant p (1..9), which is plantIndex, with its draw r already made.
inline void TestBreakdown(DayState& day, int h, int p, double r, SoundOutput& sound) {
  const double risk = p == kKE ? kNuclearRisk : kOtherRisk;
  if (r < risk && !day.outOfService[h][p]) {
    day.outOfService[h + 1][p] = true;
    if (day.output[h][p] > 0) day.breakdownHour[h + 1] = true;
    BreakDown(day, sound);
  }
}

// ApplyStartUp for plant p (1..9).
inline void ApplyStartUp(DayState& day, int h, int p) {
  const int next = h + 1;
  const double plan = day.plan[h][p];
  if (plan > 0 && day.startUpLeft[p] > 0) --day.startUpLeft[p];
  if (plan == 0 && day.startUpTime[p] > day.startUpLeft[p]) ++day.startUpLeft[p];
  day.output[next][p] = day.startUpLeft[p] == 0 ? plan : day.output[h][p];
  if (plan == 0) day.output[next][p] = 0;
}

}  // namespace core
