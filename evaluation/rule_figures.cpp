/*
 * Measures the core's rules by running its own operations on copies of a fresh day and reading
 * back what they leave. MeasureRuleFigures sets up one day with the built-in plants, and each
 * probe works on a copy of it, so that no probe sees what another changed. Limits come from trying
 * whole numbers as entries, costs and penalties from the results of a day in which only hour 0
 * holds anything, reservoir rates from single passes of PS. The limits of PS have to be known
 * before the pumping rate and the full level, which are probed with them.
 */
#include "evaluation/rule_figures.h"

#include <vector>

#include "core/day_rules.h"

namespace evaluation {
namespace {

constexpr int kProbeRange = 2000;  // beyond every plant's maximum output and pumping

core::DayState PlantsOnly() {
  core::DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  return day;
}

// A value counts as accepted when the core's check leaves it unchanged. The check may overwrite
// entryValue, so it is set again for each try.
bool Accepted(core::DayState& day, int plant, int value) {
  day.selectedPlant = static_cast<std::int8_t>(plant);
  day.entryValue = value;
  core::CheckEntryValue(day);
  return day.entryValue == value;
}

PlantLimits LimitsOf(const core::DayState& plants, int plant) {
  core::DayState day = plants;
  std::vector<int> above;
  std::vector<int> below;
  for (int v = -kProbeRange; v <= kProbeRange; ++v) {
    // The values are tried in rising order, so both lists are sorted: the front of `below` is the
    // strongest pumping, its back the one nearest to 0. If 100, 200 and 300 were accepted, lowest
    // would be 100, highest 300 and step 100.
    if (v != 0 && Accepted(day, plant, v)) (v > 0 ? above : below).push_back(v);
  }
  PlantLimits limits;
  if (!above.empty()) {
    limits.lowest = above.front();
    limits.highest = above.back();
    if (above.size() > 1) limits.step = above[1] - above[0];
  }
  if (!below.empty()) {
    limits.mostPumping = below.front();
    limits.pumpingStep = -below.back();
  }
  day.hour = 0;
  day.startUpLeft[plant] = 0;
  day.storageLevel[0] = 1.0;
  day.selectedPlant = static_cast<std::int8_t>(plant);
  day.entryText.Assign("A");
  limits.canRegulate = core::CanChooseAutoPlant(day);
  if (limits.canRegulate) {
    core::ChooseAutoPlant(day);
    limits.regulationLow = day.autoMinSet[0];
    limits.regulationHigh = day.autoMaxSet[0];
  }
  return limits;
}

// The cost of hour 0 when the plant delivers `output` with plan `plan`, and nothing else runs.
double HourCost(const core::DayState& plants, int plant, double output, double plan) {
  core::DayState day = plants;
  for (int k = 0; k < core::kHourSlots; ++k) {
    day.output[k].fill(0);
    day.plan[k].fill(0);
    day.totalOutput[k] = 0;
    day.demand[k] = 0;
  }
  // totalOutput stays at 0 like the demand, so this output opens no gap between the two before the
  // results are computed.
  day.output[0][plant] = output;
  day.plan[0][plant] = plan;
  core::ComputeDayResults(day);
  return day.totalCost;
}

// The demand is 0 in every hour, so `delivered` is itself the gap: 1 is a surplus of 1 MW, -1 a
// shortfall of 1 MW.
double Penalty(const core::DayState& plants, double delivered, bool surplus) {
  core::DayState day = plants;
  day.totalOutput.fill(0);
  day.demand.fill(0);
  day.output = {};
  day.plan = {};
  day.totalOutput[0] = delivered;
  core::ComputeDayResults(day);
  return surplus ? day.surplusPenalty : day.shortfallPenalty;
}

// The reservoir after one pass of PS with `plan` from `level`.
double LevelAfter(const core::DayState& plants, double level, double plan) {
  core::DayState day = plants;
  day.hour = 0;
  day.storageLevel[0] = level;
  day.plan[0][core::kPS] = plan;
  core::RunPumpedStorage(day);
  return day.storageLevel[1];
}

}  // namespace

RuleFigures MeasureRuleFigures() {
  RuleFigures figures;
  figures.newDay = PlantsOnly();
  const core::DayState& plants = figures.newDay;
  for (int p = core::kPS; p <= core::kLW; ++p) {
    if (p != core::kLW) figures.limits[p] = LimitsOf(plants, p);
    const double one = HourCost(plants, p, 1, 1);
    // Two points give the straight line of the cost: with 50 for 1 MW and 70 for 2 MW, a megawatt
    // costs 20 and delivering at all costs 50 - 20 = 30.
    figures.costPerMw[p] = HourCost(plants, p, 2, 2) - one;
    figures.deliveringCost[p] = one - figures.costPerMw[p];
    figures.startingCost[p] = HourCost(plants, p, 0, 1);
  }
  figures.surplusWeight = Penalty(plants, 1, true);
  figures.shortfallWeight = Penalty(plants, -1, false);
  figures.levelPerMwGenerated = (1.0 - LevelAfter(plants, 1.0, 1)) / 1;
  const PlantLimits& ps = figures.limits[core::kPS];
  figures.levelPerMwPumped = (LevelAfter(plants, 1.0, -ps.pumpingStep) - 1.0) / ps.pumpingStep;
  // Pumping into a reservoir above the full level overflows and stops at the full level.
  figures.fullLevel = LevelAfter(plants, kProbeRange, ps.mostPumping);
  return figures;
}

}  // namespace evaluation
