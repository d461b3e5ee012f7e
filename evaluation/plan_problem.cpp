/*
 * Gathers the day's conditions and the rule figures into one PlanProblem, converting units on the
 * way. One helper fills the entry of a plant with a start-up counter; the rest covers the gas
 * turbines, PS, the river and hour 0. Reservoir levels become MWh of generation, and the river's
 * output is taken off the demand, so it needs no planning of its own.
 */
#include "evaluation/plan_problem.h"

#include <algorithm>
#include <cmath>

#include "evaluation/plan_replay.h"

namespace evaluation {
namespace {

constexpr double kNever = 1e300;
constexpr double kRoundingSlack = 0.5;  // MW that Round can add to what the reservoir gives

StartingPlant StartingPlantOf(const DayConditions& conditions, const RuleFigures& figures, int p) {
  const core::DayState& plants = figures.newDay;
  const PlantLimits& limits = figures.limits[p];
  StartingPlant unit;
  unit.plant = p;
  unit.top = plants.startUpTime[p];
  // Keeps the counter within 0..top; the clamp itself needs a top of at least 0.
  unit.start = std::clamp<int>(plants.startUpLeft[p], 0, unit.top);
  // A regulating plant may run below its lowest plan (and above its highest).
  unit.low = std::min(limits.lowest, limits.canRegulate ? limits.regulationLow : kNever);
  unit.high = std::max(limits.highest, limits.regulationHigh);
  unit.perMw = figures.costPerMw[p];
  unit.delivering = figures.deliveringCost[p];
  unit.starting = figures.startingCost[p];
  unit.regulates = limits.canRegulate;
  unit.breakdownPass = conditions.breakdownPass[p];
  return unit;
}

}  // namespace

PlanProblem PlanProblemOf(const DayConditions& conditions, const RuleFigures& figures) {
  PlanProblem problem;
  const core::DayState& plants = figures.newDay;
  problem.last = std::clamp(conditions.lastHour, 0, core::kLastHour);
  for (int u = 0; u < kStartingPlants; ++u)
    problem.units[u] = StartingPlantOf(conditions, figures, core::kGA + u);
  const double river = plants.maxPower[core::kLW];
  for (int k = 1; k <= problem.last; ++k)
    problem.need[k] = conditions.demand[k] - RiverOutputAt(conditions, k, river);
  const PlantLimits& gt = figures.limits[core::kGT];
  problem.turbine = gt.step;
  problem.turbines = static_cast<int>(std::floor(gt.highest / gt.step));
  problem.turbinePerMw = figures.costPerMw[core::kGT];
  problem.turbineDelivering = figures.deliveringCost[core::kGT];
  problem.turbineBreakdown = conditions.breakdownPass[core::kGT];
  const PlantLimits& ps = figures.limits[core::kPS];
  // Turns levels into MWh of generation. If one MW generated takes 0.5 of level and one pumped
  // adds 0.4, waterPerPumpedMw is 0.4 × 2 = 0.8.
  const double perLevel = 1 / figures.levelPerMwGenerated;
  problem.generationMost = ps.highest;
  problem.generationPerMw = figures.costPerMw[core::kPS];
  problem.pumpingStep = ps.pumpingStep;
  // mostPumping is negative, as pumped output is, hence the sign: -(-300) / 100 gives 3 sets.
  problem.pumpingSets = static_cast<int>(std::floor(-ps.mostPumping / ps.pumpingStep));
  problem.waterPerPumpedMw = figures.levelPerMwPumped * perLevel;
  // Rounding down credits a set with no extra water; the 1e-9 lets a product that comes out as
  // 44.9999999999 still count as 45.
  problem.waterPerSet =
      static_cast<int>(std::floor(ps.pumpingStep * problem.waterPerPumpedMw + 1e-9));
  problem.fullWater = static_cast<int>(std::lround(figures.fullLevel * perLevel));
  problem.startWater = static_cast<int>(std::lround(plants.storageLevel[0] * perLevel));
  problem.drySlack = kRoundingSlack;
  problem.overflowSlack = kRoundingSlack * problem.waterPerPumpedMw;
  problem.levelPerWater = figures.levelPerMwGenerated;
  problem.surplus = figures.surplusWeight;
  problem.shortfall = figures.shortfallWeight;
  for (int p = core::kPS; p <= core::kLW; ++p) {
    const double output = plants.output[0][p];
    problem.hourZeroOutput[p] = output;
    // Pumping and idle plants add no cost, nor does one that breaks down in pass 0, though its
    // output is still recorded.
    if (output > 0 && conditions.breakdownPass[p] != 0)
      problem.hourZeroCost += figures.costPerMw[p] * output + figures.deliveringCost[p];
  }
  return problem;
}

}  // namespace evaluation
