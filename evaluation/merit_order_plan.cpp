// A careful beginner's plan: the plants in the order of their cost per MW, as many as the
// demand of an hour needs, each started in time for the first hour it is needed and kept
// running while it is needed again within its start-up time; the dearest warm plant regulates,
// or PS while no other plant can.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/day_rules.h"
#include "evaluation/plan_replay.h"
#include "evaluation/rule_figures.h"

namespace evaluation {
namespace {

struct MeritOrder {
  const DayConditions& conditions;
  const RuleFigures& figures;
  std::vector<int> plants;  // GT to KE, the cheapest per MW first
};

MeritOrder OrderOf(const DayConditions& conditions, const RuleFigures& figures) {
  MeritOrder order{conditions, figures, {}};
  for (int p = core::kGT; p <= core::kKE; ++p) order.plants.push_back(p);
  std::stable_sort(order.plants.begin(), order.plants.end(), [&figures](int a, int b) {
    return figures.costPerMw[a] < figures.costPerMw[b];
  });
  return order;
}

// What the plants must deliver at hour k, expecting the river to keep its present output.
double Need(const MeritOrder& m, const core::DayState& day, int k) {
  return m.conditions.demand[k] - day.output[day.hour][core::kLW];
}

// Whether the plant belongs to the cheapest plants in service that cover the need of hour k.
bool Needed(const MeritOrder& m, const core::DayState& day, int plant, int k) {
  double covered = 0;
  const double need = Need(m, day, k);
  for (int p : m.plants) {
    if (day.outOfService[day.hour][p]) continue;
    if (covered >= need) return false;
    if (p == plant) return true;
    covered += m.figures.limits[p].highest;
  }
  return false;
}

// Planned now when needed at an hour its start-up can still reach, or, running, again within
// its start-up time.
bool PlannedNow(const MeritOrder& m, const core::DayState& day, int plant) {
  const int h = day.hour;
  const int left = day.startUpLeft[plant];
  const int reach = left > 0 ? left : 1 + day.startUpTime[plant];
  const int until = std::min(h + reach, m.conditions.lastHour);
  for (int k = h + 1; k <= until; ++k) {
    if (Needed(m, day, plant, k)) return true;
  }
  return false;
}

bool CanChoose(const core::DayState& day, int plant) {
  if (day.autoPlant == plant) return true;
  core::DayState probe = day;
  probe.selectedPlant = static_cast<std::int8_t>(plant);
  probe.entryText.Assign("A");
  return core::CanChooseAutoPlant(probe);
}

std::vector<PlantEntry> EntriesOf(const MeritOrder& m, const core::DayState& day) {
  const int h = day.hour;
  std::vector<PlantEntry> entries;
  core::PlantArray<bool> planned{};
  core::PlantArray<bool> delivers{};  // at hour h+1
  int regulator = 0;
  for (int p : m.plants) {
    planned[p] = h < m.conditions.lastHour && PlannedNow(m, day, p);
    delivers[p] = planned[p] && day.startUpLeft[p] <= 1;
    const PlantLimits& limits = m.figures.limits[p];
    const bool mayRegulate = limits.canRegulate && m.conditions.breakdownPass[p] != h;
    if (delivers[p] && mayRegulate && day.startUpLeft[p] == 0 && CanChoose(day, p)) regulator = p;
  }
  if (regulator == 0 && h < m.conditions.lastHour && CanChoose(day, core::kPS))
    regulator = core::kPS;
  // Every delivering plant at its lowest value, then the cheapest raised first.
  core::PlantArray<double> value{};
  double rest = Need(m, day, std::min(h + 1, core::kLastHour));
  for (int p : m.plants) {
    if (delivers[p]) rest -= value[p] = m.figures.limits[p].lowest;
  }
  for (int p : m.plants) {
    if (!delivers[p]) continue;
    const PlantLimits& limits = m.figures.limits[p];
    const double raised = std::clamp(value[p] + std::max(rest, 0.0), limits.lowest, limits.highest);
    rest -= raised - value[p];
    value[p] = p == core::kGT ? std::ceil(raised / limits.step) * limits.step : raised;
  }
  if (regulator != 0 && regulator != day.autoPlant) entries.push_back({regulator, std::nullopt});
  for (int p = core::kPS; p <= core::kKE; ++p) {
    if (p == regulator) continue;
    const double v = delivers[p] ? value[p] : planned[p] ? m.figures.limits[p].highest : 0;
    entries.push_back({p, static_cast<int>(core::Round(v))});
  }
  return entries;
}

}  // namespace

PlanOutcome MeritOrderPlan(const DayConditions& conditions) {
  const RuleFigures figures = MeasureRuleFigures();
  const MeritOrder order = OrderOf(conditions, figures);
  return ReplayDay(conditions,
                   [&order](const core::DayState& day) { return EntriesOf(order, day); });
}

}  // namespace evaluation
