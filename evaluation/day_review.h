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
  int savedHour = 0;      // the hour the file was saved at; the day is judged up to it
  bool complete = false;  // saved after the last pass of the day
  DayFigures figures;     // recomputed for hours 0..savedHour
  // The stored results of a complete day, when they differ from the recomputed ones.
  std::optional<DayFigures> storedDiffering;
  HourGap largestShortfall;
  HourGap largestSurplus;
  std::vector<PlantBreakdown> breakdowns;
};

// A day is complete when it was saved after the pass for hour 24: the hour is 24 and hour 25,
// which only that pass fills, holds the run-of-river plant's plan.
bool IsCompleteDay(const core::DayState& day);

DayReview ReviewDay(const core::DayState& day);

}  // namespace evaluation
