// The build without a solver: there is no model to solve.
#include "evaluation/plan_model.h"

namespace evaluation {

bool PlanModelAvailable() {
  return false;
}

ModelPlan SolvePlanModel(const DayConditions&, const RuleFigures&, double) {
  return {};
}

}  // namespace evaluation
