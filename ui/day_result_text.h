// The day's result as the pupil reads it once the day is over: the day's figures, the best
// plan's score for the same day and the distance to it.
#pragma once

#include <string>
#include <vector>

#include "core/day_state.h"
#include "evaluation/day_figures.h"

namespace ui {

// What the result shows of a finished day.
struct DayResult {
  evaluation::DayFigures day;          // as the day file stores them
  double bestScore = 0;                // the best plan's score for the same day
  double distancePercent = 0;          // the day's score above the best plan's, never below 0
  bool asGoodAsBest = false;           // at or below the best plan's score
  std::vector<std::string> sentences;  // where the day lost most against the best plan
};

// Looks for the best plan of the day (about a second) and compares the day with it.
DayResult JudgeDay(const core::DayState& day);

// The result as lines of text, in German, at most 78 characters wide.
std::string DayResultText(const DayResult& result);

}  // namespace ui
