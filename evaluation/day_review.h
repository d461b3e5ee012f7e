// What a day file shows of the student's dispatching: up to which hour it runs, its figures
// recomputed up to that hour, the hours that missed the demand most and the breakdowns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/day_state.h"
#include "evaluation/day_figures.h"

namespace evaluation {

// The hour with the largest gap of one kind; hour -1 when no hour had one.
struct HourGap {
  int hour = -1;
  double megawatts = 0;
};

// A plant that broke down during `hour`: it delivers nothing from that hour on.
struct PlantBreakdown {
  std::string plant;  // the plant code of the record
  int hour = 0;
  bool operator==(const PlantBreakdown&) const = default;
};

struct DayReview {
  int savedHour = 0;      // the hour the file was saved at
  bool complete = false;  // it holds the values of every hour of the day
  int judgedHour = 0;     // the day is judged up to it: 24 for a complete day, else savedHour
  DayFigures figures;     // recomputed for hours 0..judgedHour with the built-in tables
  // The stored results of a complete day, when they differ from the recomputed ones.
  std::optional<DayFigures> storedDiffering;
  HourGap largestShortfall;
  HourGap largestSurplus;
  std::vector<PlantBreakdown> breakdowns;
};

// A day is complete when it holds the values of every hour 0..24 that the results count: the
// pass for hour 23 has run, which shows in LW's plan of hour 24 (every pass sets LW's plan of the
// hour it fills). A day saved during hour 24, before its last pass, is complete as well, and so
// is one whose hour field says otherwise.
bool IsCompleteDay(const core::DayState& day);

// Saved at hour 0, before the first pass: nothing of the day was played yet.
bool IsNotBegun(const core::DayState& day);

// The day's results were computed and stored: it was saved after the pass for hour 24, which
// alone fills hour 25 with LW's plan.
bool HoldsResults(const core::DayState& day);

DayReview ReviewDay(const core::DayState& day);

}  // namespace evaluation
