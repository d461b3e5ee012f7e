// The best plan for a saved day: what the day fixed (demand, run-of-river output, breakdowns),
// the plan with the lowest score under the core's rules, and a careful beginner's plan to
// compare it with. Every plan is replayed through the core's own hour passes; the figures are
// those of the replayed day.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/day_state.h"
#include "evaluation/day_figures.h"

namespace evaluation {

// What a day file fixes that no plan can change.
struct DayConditions {
  core::HourArray<double> demand{};  // demand[0..24] as in the file (hour 0 is balanced: 1140)
  core::HourArray<double>
      riverOutput{};  // LW's output[k][9] as recorded, k = 1..lastHour+1 where known
  core::PlantArray<int> breakdownPass{};  // the pass h in which plant p broke down (out of service
                                          // from h+1); -1 = never
  int lastHour = 24;  // the day is judged over hours 0..lastHour (the hour the file was saved at)
};

// From a decoded day file: its demand, LW's outputs, the passes in which plants broke down and
// the hour it was saved at.
DayConditions ConditionsOf(const core::DayState& day);

struct PlanOutcome {
  // The replayed day, loadable by the simulator. For 24 it is the day as saved after hour 24,
  // with its results computed; before that it is the day during lastHour's commands, with that
  // hour's entries made and its pass not run, as the file it is measured against was saved.
  core::DayState day;
  DayFigures figures;  // RecomputeResults(day, lastHour) of the replayed day
};

struct BestPlan {
  PlanOutcome plan;
  double lowerBound = 0;       // a proven bound: no rule-abiding plan scores below it
  bool provenOptimal = false;  // the plan's score lies within 0.01 % of the bound
  // True in every build: the search that finds the plan and its bound needs no solver.
  bool optimised = false;
  // In German, empty when all went as planned: why the plan or its bound is weaker than it
  // could be (the solver failed, or its bound disagreed with its relaxation or the plan).
  std::string note;
};

// How hard the best plan is looked for.
struct PlanOptions {
  double seconds = 15;  // the solver's time for the day, all tries together
  // The search stops when its plan lies this near its bound (relative); beyond it the solver
  // looks for any better plan and a higher bound until it is as near.
  double wantedGap = 5e-4;
  std::size_t memoryBytes = std::size_t{2} << 30;  // of each solve's own process
  int solverThreads = 1;                           // of the solver within the day
  bool processorTime = false;  // the solver on one thread counts its processor time
  bool solver = true;          // false: the search's plan and bound alone, for a pupil who waits
  // Called now and then with the share of the day's work done (0..1).
  std::function<void(double share)> progress;
};

// True in every build (see BestPlan::optimised).
bool OptimiserAvailable();

// The plan with the lowest score that the search over the core's rules finds. Where the build
// has COIN-OR CBC and the search's bound lies more than options.wantedGap below that score, the
// solver looks for any better plan within the time limit (its programme without the start-up
// states through which, by the search's prices, no better plan passes): it either proves that
// there is none, which makes the bound the plan's score, or finds one and proves its own
// bound. The better replayed plan is kept, and the solver's bound only when it lies between its
// relaxation's value and the replayed score of the plan; otherwise the search's bound stays,
// with a note.
BestPlan FindBestPlan(const DayConditions& conditions, const PlanOptions& options = {});

// The cheapest plants first, each started in time for the demand of the coming hours, and the
// most expensive running plant regulating.
PlanOutcome MeritOrderPlan(const DayConditions& conditions);

}  // namespace evaluation
