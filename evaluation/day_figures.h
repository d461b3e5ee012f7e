// The figures that judge a day, recomputed from its hourly values.
#pragma once

#include "core/day_state.h"

namespace evaluation {

struct DayFigures {
  double cost = 0;       // Kosten
  double surplus = 0;    // Überdeckung, weighted
  double shortfall = 0;  // Unterdeckung, weighted
  double demand = 0;     // Gesamtabnahme
  // The day's score: lower is better.
  double Score() const { return cost + surplus + shortfall; }
};

// The results the core computes for hours 0..lastHour: its own ComputeDayResults on a copy of
// the day whose later hours are cleared, so that a day saved before its end is judged up to the
// hour it was saved at. The built-in costs and maximum outputs are used, whatever the day's
// tables hold. lastHour is clamped to 0..24.
DayFigures RecomputeResults(const core::DayState& day, int lastHour);

// The results as the day file stores them.
DayFigures StoredResults(const core::DayState& day);

}  // namespace evaluation
