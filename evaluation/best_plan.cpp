// The solver's plan, entered hour by hour as a player would: whole-MW values for the plants,
// and one warm plant with room in its range regulating, so that it takes up what the whole
// values and the river leave open.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/day_rules.h"
#include "evaluation/best_plan_search.h"
#include "evaluation/plan_model.h"
#include "evaluation/plan_replay.h"

namespace evaluation {
namespace {

constexpr double kOptimalGap = 1e-4;  // relative: the score counts as optimal this near the bound
constexpr double kWantedGap = 4e-3;   // the solver is asked for a better bound beyond this

struct Optimised {
  const DayConditions& conditions;
  const RuleFigures& figures;
  const ModelPlan& model;
};

int WholeValue(double value, const PlantLimits& limits) {
  return static_cast<int>(std::clamp(core::Round(value), limits.lowest, limits.highest));
}

// The value entered for a plant that starts up: what it is to deliver once it runs.
int StartingValue(const Optimised& o, int plant, int h) {
  const int last = o.conditions.lastHour;
  for (int k = h + 1; k <= last; ++k) {
    if (o.model.output[k][plant] > 0)
      return WholeValue(o.model.output[k][plant], o.figures.limits[plant]);
  }
  return static_cast<int>(o.figures.limits[plant].highest);
}

int ValueFor(const Optimised& o, int plant, int h) {
  const PlantLimits& limits = o.figures.limits[plant];
  const double output = o.model.output[h + 1][plant];
  if (plant == core::kPS) {
    if (o.model.pumpingSets[h] > 0)
      return -o.model.pumpingSets[h] * static_cast<int>(limits.pumpingStep);
    return static_cast<int>(std::clamp(core::Round(output), 0.0, limits.highest));
  }
  if (!o.model.planned[h][plant]) return 0;
  if (plant == core::kGT) return static_cast<int>(output);
  return output > 0 ? WholeValue(output, limits) : StartingValue(o, plant, h);
}

bool CanRegulateNow(const core::DayState& day, int plant) {
  if (day.autoPlant == plant) return true;
  core::DayState probe = day;
  probe.selectedPlant = static_cast<std::int8_t>(plant);
  probe.entryText.Assign("A");
  return core::CanChooseAutoPlant(probe);
}

// How far the planned output lies inside the range the plant would regulate in.
double Room(const Optimised& o, const core::DayState& day, int plant) {
  const PlantLimits& limits = o.figures.limits[plant];
  const int h = day.hour;
  const double output = o.model.output[h + 1][plant];
  if (plant == core::kPS) {
    const double water = day.storageLevel[h] / o.figures.levelPerMwGenerated;
    return std::min(output, std::min(limits.regulationHigh, water) - output);
  }
  return std::min(output - limits.regulationLow, limits.regulationHigh - output);
}

// The plant to regulate in this pass: among those that can and that the plan runs (PS: not
// pumping), the one with the most room; 0 when none.
int Regulator(const Optimised& o, const core::DayState& day) {
  const int h = day.hour;
  int best = 0;
  double bestRoom = -1;
  for (int p : {core::kGA, core::kOE, core::kK1, core::kK2, core::kK3, core::kPS}) {
    if (!o.figures.limits[p].canRegulate || o.conditions.breakdownPass[p] == h) continue;
    if (!CanRegulateNow(day, p)) continue;
    const bool runs = p == core::kPS ? o.model.pumpingSets[h] == 0
                                     : o.model.planned[h][p] && o.model.output[h + 1][p] > 0;
    if (!runs) continue;
    const double room = Room(o, day, p);
    if (room > bestRoom) {
      best = p;
      bestRoom = room;
    }
  }
  return best;
}

// The last hour only adds costs: plants that do not deliver then are planned at 0.
std::vector<PlantEntry> LastHourEntries(const core::DayState& day) {
  std::vector<PlantEntry> entries;
  const int h = day.hour;
  for (int p = core::kPS; p <= core::kKE; ++p) {
    if (p != day.autoPlant && day.output[h][p] == 0 && day.plan[h][p] > 0)
      entries.push_back({p, 0});
  }
  return entries;
}

std::vector<PlantEntry> EntriesOf(const Optimised& o, const core::DayState& day) {
  const int h = day.hour;
  if (h >= o.conditions.lastHour) return LastHourEntries(day);
  std::vector<PlantEntry> entries;
  const int regulator = Regulator(o, day);
  if (regulator != 0 && regulator != day.autoPlant) entries.push_back({regulator, std::nullopt});
  for (int p = core::kPS; p <= core::kKE; ++p) {
    if (p != regulator) entries.push_back({p, ValueFor(o, p, h)});
  }
  return entries;
}

PlanOutcome Replayed(const DayConditions& conditions, const RuleFigures& figures,
                     const ModelPlan& model) {
  const Optimised optimised{conditions, figures, model};
  return ReplayDay(conditions,
                   [&optimised](const core::DayState& day) { return EntriesOf(optimised, day); });
}

}  // namespace

bool OptimiserAvailable() {
  return true;
}

BestPlan FindBestPlan(const DayConditions& conditions) {
  const RuleFigures figures = MeasureRuleFigures();
  const ModelPlan searched = SearchBestPlan(conditions, figures);
  BestPlan best;
  best.plan = Replayed(conditions, figures, searched);
  best.lowerBound = searched.bound;
  best.optimised = true;
  const auto gap = [&best] { return best.plan.figures.Score() - best.lowerBound; };
  if (PlanModelAvailable() && gap() > kWantedGap * std::abs(best.lowerBound)) {
    const ModelPlan solved =
        SolvePlanModel(conditions, figures, best.plan.figures.Score() * (1 - kWantedGap));
    best.lowerBound = std::max(best.lowerBound, solved.bound);
    if (solved.solved) {
      PlanOutcome outcome = Replayed(conditions, figures, solved);
      if (outcome.figures.Score() < best.plan.figures.Score()) best.plan = std::move(outcome);
    }
  }
  best.provenOptimal = gap() <= kOptimalGap * std::abs(best.lowerBound);
  return best;
}

}  // namespace evaluation
