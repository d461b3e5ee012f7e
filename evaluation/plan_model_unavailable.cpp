// The build without a solver: there is no model to solve.
#include "evaluation/plan_model.h"

namespace evaluation {

bool PlanModelAvailable() {
  return false;
}

MipSolution SolvePlanMip(const PlanMip&, double, const SolveLimits&) {
  MipSolution solution;
  solution.failed = true;
  solution.failure = "kein Löser in diesem Programm";
  return solution;
}

}  // namespace evaluation
