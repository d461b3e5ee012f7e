// Where a pupil's day lost against the best plan for it: the figures of both, per plant the
// energy and the cost, per hour where the difference arose, and for the three hours that cost
// the most a plain German sentence that says what happened and what the best plan did instead.
#pragma once

#include <string>
#include <vector>

#include "core/day_state.h"
#include "evaluation/day_figures.h"

namespace evaluation {

// One hour of a day: its part of the day's figures and what was delivered.
struct HourFigures {
  DayFigures figures;  // the hour's cost, weighted surplus and shortfall, demand
  double output = 0;   // total delivered output, MW
};

struct DebriefHour {
  int hour = 0;
  HourFigures pupil;
  HourFigures best;
  // How much more the pupil's hour scored than the best plan's (negative where it did better).
  double Excess() const { return pupil.figures.Score() - best.figures.Score(); }
};

struct DebriefPlant {
  int plant = 0;
  std::string code;
  double pupilEnergy = 0;  // MWh delivered over the hours judged (pumping not counted)
  double bestEnergy = 0;
  double pupilCost = 0;  // operating and start-up cost
  double bestCost = 0;
};

struct Debrief {
  DayFigures pupil;  // over hours 0..lastHour
  DayFigures best;
  std::vector<DebriefHour> hours;      // 0..lastHour
  std::vector<DebriefPlant> plants;    // PS..LW
  std::vector<std::string> sentences;  // at most three, the costliest hour first
};

// The debrief of the pupil's day against the best plan's replayed day, over hours 0..lastHour,
// with the built-in costs.
Debrief MakeDebrief(const core::DayState& pupil, const core::DayState& best, int lastHour);

// The sentences alone: for each of the (at most) three hours in which the pupil's day scored
// most above the best plan's, "Um 8 Uhr fehlten 1 391 MW; das kostete 83 460. Der beste Plan
// hatte K1 schon um 6 Uhr angefahren."
std::vector<std::string> DebriefSentences(const core::DayState& pupil, const core::DayState& best,
                                          int lastHour);

}  // namespace evaluation
