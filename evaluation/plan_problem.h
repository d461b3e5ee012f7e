// The day as a planning problem: what the rule figures and the day's conditions leave to plan,
// built once and taken by the search and by the mixed-integer model alike, so that both solve
// the same problem.
//
// Hours k = 1..last are planned, in passes h = 0..last-1 (pass h fills hour h+1); hour 0 is
// fixed. Water counts in MWh of generation by PS.
#pragma once

#include <array>
#include <vector>

#include "evaluation/best_plan.h"
#include "evaluation/rule_figures.h"

namespace evaluation {

// GA, OE, K1, K2, K3 and KE: the plants with a start-up counter.
inline constexpr int kStartingPlants = 6;

struct StartingPlant {
  int plant = 0;
  int top = 0;               // start-up time: counters 0..top
  int start = 0;             // counter at hour 0
  double low = 0, high = 0;  // the range it delivers in, planned or regulating
  double perMw = 0, delivering = 0, starting = 0;
  bool regulates = false;  // may take up what the whole-MW plans leave open
  int breakdownPass = -1;  // planned at 0 from this pass on; free of cost at its hour

  bool MayPlan(int h) const { return breakdownPass < 0 || h < breakdownPass; }
  bool FreeAt(int k) const { return breakdownPass == k; }
};

struct PlanProblem {
  int last = 0;
  std::array<StartingPlant, kStartingPlants> units{};
  core::HourArray<double> need{};  // demand less the river, k = 1..last
  double turbine = 0;              // MW of one gas turbine
  int turbines = 0;
  double turbinePerMw = 0, turbineDelivering = 0;
  int turbineBreakdown = -1;
  double generationMost = 0;  // PS
  double generationPerMw = 0;
  double pumpingStep = 0;
  int pumpingSets = 0;
  double waterPerPumpedMw = 0;  // MWh of generation that one MW of pumping for an hour stores
  int waterPerSet = 0;
  int fullWater = 0, startWater = 0;
  // What Round adds to the water when the reservoir runs dry (generation) or overflows.
  double drySlack = 0, overflowSlack = 0;
  double surplus = 0, shortfall = 0;
  double hourZeroCost = 0;  // the plants delivering at the start, fixed
  core::PlantArray<double> hourZeroOutput{};
  double levelPerWater = 0;  // the reservoir level of one MWh of generation

  int TurbinesAt(int k) const {
    return turbineBreakdown >= 0 && k > turbineBreakdown ? 0 : turbines;
  }
};

PlanProblem PlanProblemOf(const DayConditions& conditions, const RuleFigures& figures);

// through[h][u][c]: no rule-abiding plan in which the start-up counter of units[u] is c at
// hour h scores below this (h = 0..last).
struct StateBounds {
  std::vector<std::array<std::vector<double>, kStartingPlants>> through;
};

}  // namespace evaluation
