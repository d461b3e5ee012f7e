// The planning problem as a mixed-integer programme, written for no solver in particular: every
// rule-abiding plan is one of its solutions, at the plan's score less the fixed cost of hour 0,
// so a bound that a solver proves for the programme holds for every plan.
//
// Hour k = 1..last, pass h = 0..last-1 filling hour h+1:
// - GA..KE: the start-up counter as a network of states 0..top per hour, one arc for "planned
//   above 0 (or regulating)" and one for "planned 0" out of each state; the plant delivers at
//   hour k exactly when its counter is 0 there, its output then continuous in its range.
//   Arcs out of a state above 0 with a plan pay the start-up cost; a delivering hour pays the
//   fixed part.
// - GT: whole turbines. PS: continuous generation, or whole pumping sets with an overflow that
//   may stop anywhere; the water balance allows what Round adds when it runs dry or overflows.
// - A broken-down plant costs nothing from its breakdown pass on, and its output of that hour
//   still counts in the balance.
// - Each hour: outputs + shortfall - surplus = need.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "evaluation/plan_model.h"
#include "evaluation/plan_problem.h"

namespace evaluation {

inline constexpr int kNoColumn = -1;

struct MipTerm {
  int column = 0;
  double factor = 0;
};

struct MipRow {
  std::vector<MipTerm> terms;
  double low = 0, high = 0;
};

// The columns of one hour; kNoColumn where the hour has none.
struct MipHour {
  std::array<int, kStartingPlants> output{};  // GA..KE: MW at hour k
  // GA..KE: the arcs out of each counter state of hour k (planned, idle), kNoColumn when the
  // state cannot be reached.
  std::array<std::vector<std::array<int, 2>>, kStartingPlants> arcs{};
  int turbines = kNoColumn, turbinesOn = kNoColumn;  // GT at hour k
  // PS in the pass that fills hour k.
  int generated = kNoColumn, pumped = kNoColumn, sets = kNoColumn, pumpingMode = kNoColumn;
  int overflow = kNoColumn, runsDry = kNoColumn, water = kNoColumn;
  int surplus = kNoColumn, shortfall = kNoColumn;
};

struct PlanMip {
  std::vector<double> low, high, cost;
  std::vector<bool> integer;
  std::vector<MipRow> rows;
  std::vector<MipHour> hours;  // 0..last
  double fixedCost = 0;        // the cost of hour 0, outside the objective

  int Columns() const { return static_cast<int>(cost.size()); }
  // The objective plus the fixed cost.
  double ScoreOf(const std::vector<double>& x) const;
  // The largest amount by which x breaks a bound, a row or integrality.
  double Violation(const std::vector<double>& x) const;
};

PlanMip BuildPlanMip(const PlanProblem& problem);

// Only plans below the cutoff are looked for: the arcs out of counter states that every plan
// through them scores at or above the cutoff (by the bounds) are closed. The count closed.
int CloseStatesAbove(PlanMip& mip, const StateBounds& bounds, double cutoff);

// The plan that a solution of the programme stands for.
ModelPlan PlanOfSolution(const PlanMip& mip, const PlanProblem& problem,
                         const std::vector<double>& x);

// The solution that a plan of the search stands for (its states, outputs and water).
std::vector<double> SolutionOfPlan(const PlanMip& mip, const PlanProblem& problem,
                                   const ModelPlan& plan);

// The bound to state for a plan scoring `planScore`: the solver's (not below the search's) where
// it lies between its relaxation's own value and the plan's score; otherwise the search's, at
// most the plan's score, with `note` saying why.
double CheckedBound(double searchBound, const MipSolution& solution, double planScore,
                    std::string& note);

}  // namespace evaluation
