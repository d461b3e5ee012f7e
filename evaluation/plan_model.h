// The day as a mixed-integer programme: every rule-abiding plan is one of its solutions, so the
// bound the solver proves holds for every plan. Solved with COIN-OR CBC where the build has it.
#pragma once

#include "evaluation/best_plan.h"
#include "evaluation/rule_figures.h"

namespace evaluation {

// What the solver chose, hour by hour.
struct ModelPlan {
  bool solved = false;  // the solver found a plan
  double score = 0;     // the model's score of the plan
  double bound = 0;     // no plan scores below this
  // The planned output of each plant at hour k, 0..lastHour (PS negative while pumping).
  core::HourPlantArray<double> output{};
  // Whether the plant is planned above 0 at hour k (for PS: it generates or pumps in pass k).
  core::HourPlantArray<bool> planned{};
  core::HourArray<int> pumpingSets{};  // PS's pumping sets in pass k
  core::HourArray<double> level{};     // PS's reservoir at hour k
};

// False when the build holds no solver; SolvePlanModel then finds nothing and its bound is 0.
bool PlanModelAvailable();

// Calls are serialised: the solver's driver keeps state of its own.
// Only plans scoring below `cutoff` are looked for; the bound is at most the cutoff, and is
// the cutoff when the solver finds that no plan scores below it.
ModelPlan SolvePlanModel(const DayConditions& conditions, const RuleFigures& figures,
                         double cutoff);

}  // namespace evaluation
