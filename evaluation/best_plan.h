// The best plan for a saved day: what the day fixed (demand, run-of-river output, breakdowns),
// the plan with the lowest score under the core's rules, and a careful beginner's plan to
// compare it with. Every plan is replayed through the core's own hour passes; the figures are
// those of the replayed day.
#pragma once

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
};

// True in every build (see BestPlan::optimised).
bool OptimiserAvailable();

// The plan with the lowest score that the search over the core's rules finds. Where the build
// has COIN-OR CBC and the search's bound lies more than 0.4 % below that score, the solver looks
// for a plan at least 0.4 % better: it either proves that there is none, which makes the bound
// 0.4 % below the plan, or finds one and proves its own bound. The better replayed plan and the
// higher bound are kept.
BestPlan FindBestPlan(const DayConditions& conditions);

// The cheapest plants first, each started in time for the demand of the coming hours, and the
// most expensive running plant regulating.
PlanOutcome MeritOrderPlan(const DayConditions& conditions);

}  // namespace evaluation
