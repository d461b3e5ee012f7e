// The best plan found by a search over the core's rules, with a bound that holds for every
// rule-abiding plan. The start-up counters of the six plants that need a start-up form a state
// of the day that is searched exactly, hour by hour; the pumped-storage reservoir joins the
// hours through a price for its water, which the search adjusts (a Lagrangian relaxation), so
// that the bound rises towards the best plan's score.
#pragma once

#include <functional>

#include "evaluation/best_plan.h"
#include "evaluation/plan_model.h"
#include "evaluation/plan_problem.h"

namespace evaluation {

// The plan, hour by hour, and in its bound the highest bound the search proved; with `bounds`,
// also the bound of the plans through each counter state of each plant. `progress`, where
// given, is called now and then with the share of the search done (0..1).
ModelPlan SearchBestPlan(const PlanProblem& problem, StateBounds* bounds = nullptr,
                         const std::function<void(double share)>& progress = {});

}  // namespace evaluation
