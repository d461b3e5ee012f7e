// The solver's plan, entered hour by hour as a player would: whole-MW values for the plants,
// and one warm plant with room in its range regulating, so that it takes up what the whole
// values and the river leave open.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "core/day_rules.h"
#include "evaluation/best_plan_search.h"
#include "evaluation/plan_mip.h"
#include "evaluation/plan_model.h"
#include "evaluation/plan_problem.h"
#include "evaluation/plan_replay.h"

namespace evaluation {
namespace {

constexpr double kOptimalGap = 1e-4;  // relative: the score counts as optimal this near the bound
constexpr double kTolerance = 1e-6;   // relative: what the solver's arithmetic may be off by

struct Optimised {
  const DayConditions& conditions;
  const RuleFigures& figures;
  const ModelPlan& model;
  bool storageRegulates;  // PS may take up what the whole-MW values leave open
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
    if (p == core::kPS && !o.storageRegulates) continue;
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

// The plan entered twice, with PS among the plants that may regulate and without: a regulating
// PS takes the demand's fractions from the reservoir, which may leave it short at the peak.
// The cheaper day is kept.
PlanOutcome Replayed(const DayConditions& conditions, const RuleFigures& figures,
                     const ModelPlan& model) {
  PlanOutcome best;
  for (const bool storageRegulates : {true, false}) {
    const Optimised optimised{conditions, figures, model, storageRegulates};
    PlanOutcome outcome = ReplayDay(
        conditions, [&optimised](const core::DayState& day) { return EntriesOf(optimised, day); });
    if (storageRegulates || outcome.figures.Score() < best.figures.Score())
      best = std::move(outcome);
  }
  return best;
}

double Slack(double score) {
  return kTolerance * std::max(1.0, std::abs(score));
}

// The solver's answer for the day, tried once more without its presolve when the first try
// failed before its time was up.
constexpr double kSearchShare = 0.5;  // of the day's progress, the rest the solver's time

MipSolution Solve(const PlanMip& mip, double cutoff, const PlanOptions& options, double spent) {
  SolveLimits limits;
  limits.memoryBytes = options.memoryBytes;
  // Half the gap: the solver's gap is of its own objective, without hour 0, and the replay of its
  // plan in whole MW may cost a little more.
  limits.wantedGap = options.wantedGap / 2;
  limits.threads = options.solverThreads;
  limits.processorTime = options.processorTime;
  const double total = std::max(options.seconds - spent, 0.5);
  if (options.progress) {
    limits.progress = [&options, &limits, total](double share) {
      const double used = total - limits.seconds + share * limits.seconds;
      options.progress(kSearchShare + (1 - kSearchShare) * std::min(used / total, 1.0));
    };
  }
  const auto begin = std::chrono::steady_clock::now();
  limits.seconds = total;
  MipSolution solution = SolvePlanMip(mip, cutoff, limits);
  const double used =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (!solution.failed || used >= limits.seconds) return solution;
  limits.seconds -= used;
  limits.presolve = false;
  MipSolution second = SolvePlanMip(mip, cutoff, limits);
  if (second.failed) second.failure = solution.failure;
  return second;
}

// The solver asked for any plan below the search's; the better replayed plan kept, and the
// solver's bound where it agrees with its relaxation and with the plan.
void ImproveWithSolver(const DayConditions& conditions, const RuleFigures& figures,
                       const PlanProblem& problem, const StateBounds& bounds,
                       const PlanOptions& options, double spent, BestPlan& best) {
  PlanMip mip = BuildPlanMip(problem);
  const double score = best.plan.figures.Score();
  const double cutoff = score - Slack(score);
  CloseStatesAbove(mip, bounds, cutoff);
  const MipSolution solution = Solve(mip, cutoff, options, spent);
  if (solution.failed) {
    best.note = solution.failure + "; der Plan und die Schranke sind die der Suche";
    return;
  }
  if (!solution.x.empty()) {
    PlanOutcome outcome = Replayed(conditions, figures, PlanOfSolution(mip, problem, solution.x));
    if (outcome.figures.Score() < best.plan.figures.Score()) best.plan = std::move(outcome);
  }
  best.lowerBound = CheckedBound(best.lowerBound, solution, best.plan.figures.Score(), best.note);
}

}  // namespace

bool OptimiserAvailable() {
  return true;
}

BestPlan FindBestPlan(const DayConditions& conditions, const PlanOptions& options) {
  const auto begin = std::chrono::steady_clock::now();
  const RuleFigures figures = MeasureRuleFigures();
  const PlanProblem problem = PlanProblemOf(conditions, figures);
  StateBounds bounds;
  // Without the solver to come, the search is the whole day's work.
  const double searchShare = options.solver && PlanModelAvailable() ? kSearchShare : 1.0;
  std::function<void(double)> searchProgress;
  if (options.progress) {
    searchProgress = [&options, searchShare](double share) {
      options.progress(searchShare * share);
    };
  }
  const ModelPlan searched = SearchBestPlan(problem, &bounds, searchProgress);
  BestPlan best;
  best.plan = Replayed(conditions, figures, searched);
  best.optimised = true;
  best.lowerBound = std::min(searched.bound, best.plan.figures.Score());
  if (searched.bound > best.plan.figures.Score() + Slack(best.plan.figures.Score())) {
    best.note =
        "die Schranke der Suche lag über dem nachgespielten Plan; angegeben ist dessen "
        "Wert";
  }
  const double gap = best.plan.figures.Score() - best.lowerBound;
  if (options.solver && PlanModelAvailable() &&
      gap > options.wantedGap * std::abs(best.lowerBound)) {
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ImproveWithSolver(conditions, figures, problem, bounds, options, spent, best);
  }
  best.provenOptimal =
      best.plan.figures.Score() - best.lowerBound <= kOptimalGap * std::abs(best.lowerBound);
  return best;
}

}  // namespace evaluation
