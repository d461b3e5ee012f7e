/*
 * Builds a mixed-integer programme from a PlanProblem, translates between its solutions and plans,
 * and decides which proven bound may be stated. BuildPlanMip has one helper per plant group append
 * columns and rows and record the column indices in PlanMip::hours. The balance must come last,
 * because it reads the indices the others left there. CloseStatesAbove, PlanOfSolution and
 * SolutionOfPlan find the columns again through the same indices, so columns are not removed or
 * reordered once built.
 */
#include "evaluation/plan_mip.h"

#include <algorithm>
#include <cmath>

#include "evaluation/number_format.h"

namespace evaluation {
namespace {

constexpr double kUnbounded = 1e30;
constexpr double kTolerance = 1e-6;  // relative: what the solver's arithmetic may be off by

// The floor of 1 keeps the tolerance from vanishing near zero: Slack(0.5) is 0.000001,
// Slack(2000000) is 2.
double Slack(double value) {
  return kTolerance * std::max(1.0, std::abs(value));
}

// Keeps the four column vectors of the PlanMip equally long, so that the index Column returns is
// valid in each of them. It holds only a reference: the PlanMip must outlive it.
class MipBuilder {
 public:
  explicit MipBuilder(PlanMip& mip) : mip_(mip) {}
  int Column(double low, double high, double cost, bool integer) {
    mip_.low.push_back(low);
    mip_.high.push_back(high);
    mip_.cost.push_back(cost);
    mip_.integer.push_back(integer);
    return mip_.Columns() - 1;
  }
  void AddCost(int column, double cost) { mip_.cost[column] += cost; }
  void Row(std::vector<MipTerm> terms, double low, double high) {
    mip_.rows.push_back({std::move(terms), low, high});
  }

 private:
  PlanMip& mip_;
};

// The hours from which the plant's cost no longer counts: its breakdown pass, or after last.
int CostEnd(int breakdownPass, int last) {
  // With last 24, a breakdown in pass 5 gives 5, so costs count for hours below 5; no breakdown
  // (-1) gives 25, so hour 24 still costs.
  return breakdownPass >= 0 && breakdownPass <= last ? breakdownPass : last + 1;
}

// Outputs exist up to the breakdown pass (its hour still counts in the balance) or to last.
int OutputEnd(int breakdownPass, int last) {
  // With a breakdown in pass 5 this is 5 as well: hour 5 gets an output column that costs nothing,
  // and hour 6 gets none.
  return breakdownPass >= 0 && breakdownPass < last ? breakdownPass : last;
}

// Sends one unit of flow through the counter states, hour by hour. From state 2 of top 3, the
// planned arc leads to 1 and the idle arc to 3; at the ends the counter stays at 0 or top. Only
// states that can be reached from the start get columns, which keeps the programme small.
void AddStartingPlant(MipBuilder& lp, PlanMip& mip, const PlanProblem& problem, int u) {
  const StartingPlant& unit = problem.units[u];
  const int top = unit.top;
  const int costEnd = CostEnd(unit.breakdownPass, problem.last);
  const int outputEnd = OutputEnd(unit.breakdownPass, problem.last);
  // into[s]: the arcs of the previous pass that lead to state s of this hour.
  std::vector<std::vector<int>> into(top + 1);
  std::vector<bool> reachable(top + 1, false);
  reachable[unit.start] = true;
  for (int h = 0; h < outputEnd; ++h) {
    std::vector<std::vector<int>> next(top + 1);
    std::vector<bool> nextReachable(top + 1, false);
    const bool counts = h < costEnd;
    mip.hours[h].arcs[u].assign(top + 1, {kNoColumn, kNoColumn});
    for (int s = 0; s <= top; ++s) {
      if (!reachable[s]) continue;
      // A plan in state 0 pays nothing here; the delivering cost is added below, to the arcs that
      // lead into state 0.
      const int planned = lp.Column(0, 1, counts && s > 0 ? unit.starting : 0, true);
      const int idle = lp.Column(0, 1, 0, true);
      mip.hours[h].arcs[u][s] = {planned, idle};
      const int down = std::max(s - 1, 0);
      const int up = std::min(s + 1, top);
      next[down].push_back(planned);
      next[up].push_back(idle);
      nextReachable[down] = nextReachable[up] = true;
      // The arcs out of s carry what arrived in s.
      std::vector<MipTerm> flow = {{planned, 1}, {idle, 1}};
      for (int arc : into[s]) flow.push_back({arc, -1});
      // No arc leads into hour 0, so the start state gets its unit from the right side. Later
      // hours only pass that unit on, so with whole arcs exactly one arc per pass is 1.
      const double arriving = h == 0 ? 1 : 0;
      lp.Row(flow, arriving, arriving);
    }
    into = next;
    reachable = nextReachable;
    // Hour h+1: delivering exactly when the counter is 0.
    const int k = h + 1;
    const bool costsAtK = k < costEnd;
    const int output = lp.Column(0, unit.high, costsAtK ? unit.perMw : 0, false);
    mip.hours[k].output[u] = output;
    std::vector<MipTerm> upper = {{output, 1}};
    std::vector<MipTerm> lower = {{output, 1}};
    // The arcs into state 0 sum to 1 when the plant delivers and to 0 otherwise, so they serve as
    // its on/off switch. With low 100 and high 300 the two rows hold the output within 100 to 300
    // when delivering and at 0 when not. If no arc leads to 0, the output is held at 0.
    for (int arc : into[0]) {
      upper.push_back({arc, -unit.high});
      lower.push_back({arc, -unit.low});
      // Added to what the arc costs already: the planned arc from state 1 to 0 carries both the
      // start-up cost and the delivering cost.
      if (costsAtK) lp.AddCost(arc, unit.delivering);
    }
    lp.Row(upper, -kUnbounded, 0);
    lp.Row(lower, 0, kUnbounded);
  }
}

void AddGasTurbines(MipBuilder& lp, PlanMip& mip, const PlanProblem& problem) {
  const int costEnd = CostEnd(problem.turbineBreakdown, problem.last);
  const double turbines = problem.turbines;
  for (int k = 1; k <= OutputEnd(problem.turbineBreakdown, problem.last); ++k) {
    const bool counts = k < costEnd;
    const int n = lp.Column(0, turbines, counts ? problem.turbinePerMw * problem.turbine : 0, true);
    const int on = lp.Column(0, 1, counts ? problem.turbineDelivering : 0, true);
    // Ties the fixed cost to the count: with 4 turbines, on = 0 forces n to 0, and a single
    // running turbine already needs on = 1.
    lp.Row({{n, 1}, {on, -turbines}}, -kUnbounded, 0);
    mip.hours[k].turbines = n;
    mip.hours[k].turbinesOn = on;
  }
}

// Each hour either generates or pumps, chosen by the pumping column; overflow is possible only
// while pumping and runsDry only while not. Hours are chained through the water column of the hour
// before.
void AddPumpedStorage(MipBuilder& lp, PlanMip& mip, const PlanProblem& problem) {
  const double most = problem.pumpingStep * problem.pumpingSets;
  const double sets = problem.pumpingSets;
  const double full = problem.fullWater;
  const double gmax = problem.generationMost;
  int previous = kNoColumn;
  for (int k = 1; k <= problem.last; ++k) {
    MipHour& hour = mip.hours[k];
    const int generated = lp.Column(0, gmax, problem.generationPerMw, false);
    const int pumped = lp.Column(0, most, 0, false);
    const int n = lp.Column(0, sets, 0, true);
    const int pumping = lp.Column(0, 1, 0, true);
    const int overflow = lp.Column(0, 1, 0, true);
    const int runsDry = lp.Column(0, 1, 0, true);
    const int water = lp.Column(0, full, 0, false);
    // Pumping = 1 leaves no room for generation; pumping = 0 allows it up to gmax and, through the
    // next row, holds the sets at 0.
    lp.Row({{generated, 1}, {pumping, gmax}}, -kUnbounded, gmax);
    lp.Row({{n, 1}, {pumping, -sets}}, -kUnbounded, 0);
    lp.Row({{pumped, 1}, {n, -problem.pumpingStep}}, -kUnbounded, 0);
    // Together with the row above, pumped power equals the whole sets exactly unless the store
    // overflows. With a step of 50 and 3 sets of 4 it is 150; with overflow = 1 it may be anything
    // from 0 to 150.
    lp.Row({{pumped, 1}, {n, -problem.pumpingStep}, {overflow, most}}, 0, kUnbounded);
    lp.Row({{overflow, 1}, {pumping, -1}}, -kUnbounded, 0);
    lp.Row({{runsDry, 1}, {pumping, 1}}, -kUnbounded, 1);
    // Overflow = 1 forces the water to full and runsDry = 1 forces it to 0, so the extra slack in
    // the balance is available only in hours that end at that limit.
    lp.Row({{water, 1}, {overflow, -full}}, 0, kUnbounded);
    lp.Row({{water, 1}, {runsDry, full}}, -kUnbounded, full);
    // water(k) <= water(k-1) - generated + pumped stored + the rounding at either end
    std::vector<MipTerm> balance = {{water, 1},
                                    {generated, 1},
                                    {pumped, -problem.waterPerPumpedMw},
                                    {runsDry, -problem.drySlack},
                                    {overflow, -problem.overflowSlack}};
    double before = problem.startWater;
    // Hour 1 has no water column before it, so the start water stands as a constant on the right
    // side; from hour 2 on, the previous column takes its place and the constant is 0.
    if (previous != kNoColumn) {
      balance.push_back({previous, -1});
      before = 0;
    }
    lp.Row(balance, -kUnbounded, before);
    hour.generated = generated;
    hour.pumped = pumped;
    hour.sets = n;
    hour.pumpingMode = pumping;
    hour.overflow = overflow;
    hour.runsDry = runsDry;
    hour.water = water;
    previous = water;
  }
}

void AddBalance(MipBuilder& lp, PlanMip& mip, const PlanProblem& problem) {
  for (int k = 1; k <= problem.last; ++k) {
    MipHour& hour = mip.hours[k];
    hour.surplus = lp.Column(0, kUnbounded, problem.surplus, false);
    hour.shortfall = lp.Column(0, kUnbounded, problem.shortfall, false);
    std::vector<MipTerm> terms = {{hour.surplus, -1}, {hour.shortfall, 1}};
    for (int column : hour.output) {
      // A plant has no output column after its breakdown hour. Generated and pumped need no such
      // check, as AddPumpedStorage creates them for each hour from 1 to last.
      if (column != kNoColumn) terms.push_back({column, 1});
    }
    if (hour.turbines != kNoColumn) terms.push_back({hour.turbines, problem.turbine});
    terms.push_back({hour.generated, 1});
    terms.push_back({hour.pumped, -1});
    lp.Row(terms, problem.need[k], problem.need[k]);
  }
}

// A missing column reads as 0 here and is skipped by Set, so callers need not ask whether a plant
// still exists in that hour.
double ValueOf(const std::vector<double>& x, int column) {
  return column == kNoColumn ? 0.0 : x[column];
}

void Set(std::vector<double>& x, int column, double value) {
  if (column != kNoColumn) x[column] = value;
}

}  // namespace

double PlanMip::ScoreOf(const std::vector<double>& x) const {
  double score = fixedCost;
  for (int c = 0; c < Columns(); ++c) score += cost[c] * x[c];
  return score;
}

// The result is an absolute amount, not a relative one: a sum of 10.5 against a row limit of 10
// gives 0.5, an integer column at 0.98 gives 0.02. It is 0 when x keeps everything.
double PlanMip::Violation(const std::vector<double>& x) const {
  double worst = 0;
  for (int c = 0; c < Columns(); ++c) {
    worst = std::max({worst, low[c] - x[c], x[c] - high[c]});
    if (integer[c]) worst = std::max(worst, std::abs(x[c] - std::round(x[c])));
  }
  for (const MipRow& row : rows) {
    double sum = 0;
    for (const MipTerm& t : row.terms) sum += t.factor * x[t.column];
    worst = std::max({worst, row.low - sum, sum - row.high});
  }
  return worst;
}

PlanMip BuildPlanMip(const PlanProblem& problem) {
  PlanMip mip;
  mip.fixedCost = problem.hourZeroCost;
  mip.hours.resize(problem.last + 1);
  // The array's default is 0, which is a valid column index; without this fill, hours after a
  // breakdown would point at the first column.
  for (MipHour& hour : mip.hours) hour.output.fill(kNoColumn);
  MipBuilder lp(mip);
  for (int u = 0; u < kStartingPlants; ++u) AddStartingPlant(lp, mip, problem, u);
  AddGasTurbines(lp, mip, problem);
  AddPumpedStorage(lp, mip, problem);
  AddBalance(lp, mip, problem);
  return mip;
}

int CloseStatesAbove(PlanMip& mip, const StateBounds& bounds, double cutoff) {
  int closed = 0;
  const std::size_t hours = std::min(bounds.through.size(), mip.hours.size());
  for (std::size_t h = 0; h < hours; ++h) {
    for (int u = 0; u < kStartingPlants; ++u) {
      const auto& arcs = mip.hours[h].arcs[u];
      const auto& through = bounds.through[h][u];
      for (std::size_t c = 0; c < arcs.size() && c < through.size(); ++c) {
        // The slack keeps a state open when its bound only just reaches the cutoff: at cutoff 100
        // it is closed from 100.0001 on.
        if (through[c] < cutoff + Slack(cutoff)) continue;
        for (int arc : arcs[c]) {
          if (arc == kNoColumn || mip.high[arc] == 0) continue;
          // An upper bound of 0 shuts the arc while all column indices stay valid. Arcs already at
          // 0 are skipped above, so a repeated call counts only the newly closed ones.
          mip.high[arc] = 0;
          ++closed;
        }
      }
    }
  }
  return closed;
}

ModelPlan PlanOfSolution(const PlanMip& mip, const PlanProblem& problem,
                         const std::vector<double>& x) {
  ModelPlan plan;
  plan.output[0] = problem.hourZeroOutput;
  plan.level[0] = problem.startWater * problem.levelPerWater;
  for (int k = 1; k <= problem.last; ++k) {
    const MipHour& hour = mip.hours[k];
    for (int u = 0; u < kStartingPlants; ++u)
      plan.output[k][problem.units[u].plant] = ValueOf(x, hour.output[u]);
    // A solver may return 2.9999999 for 3 turbines; rounding restores the whole number before it
    // becomes MW. The pumping sets below are rounded for the same reason, since the cast alone
    // would cut them to 2.
    plan.output[k][core::kGT] = std::round(ValueOf(x, hour.turbines)) * problem.turbine;
    plan.planned[k - 1][core::kGT] = plan.output[k][core::kGT] > 0;
    const double generated = ValueOf(x, hour.generated);
    plan.pumpingSets[k - 1] = static_cast<int>(std::round(ValueOf(x, hour.sets)));
    plan.output[k][core::kPS] = generated - ValueOf(x, hour.pumped);
    plan.planned[k - 1][core::kPS] = plan.pumpingSets[k - 1] > 0 || generated > 0;
    plan.level[k] = ValueOf(x, hour.water) * problem.levelPerWater;
  }
  for (int h = 0; h <= problem.last; ++h) {
    for (int u = 0; u < kStartingPlants; ++u) {
      double planned = 0;
      for (const auto& arcs : mip.hours[h].arcs[u]) planned += ValueOf(x, arcs[0]);
      // The planned arcs of all states sum to about 1 or 0, so one half separates them despite
      // solver error. Passes without arcs, such as the last hour, come out as not planned.
      plan.planned[h][problem.units[u].plant] = planned > 0.5;
    }
  }
  return plan;
}

// Walks the counter by the same step rule as AddStartingPlant, so the arcs it looks up have
// columns. The result is not checked here; Violation can measure how well it fits the programme.
std::vector<double> SolutionOfPlan(const PlanMip& mip, const PlanProblem& problem,
                                   const ModelPlan& plan) {
  std::vector<double> x(mip.Columns(), 0.0);
  for (int u = 0; u < kStartingPlants; ++u) {
    const StartingPlant& unit = problem.units[u];
    int counter = unit.start;
    for (int h = 0; h < problem.last; ++h) {
      const auto& arcs = mip.hours[h].arcs[u];
      // No arcs means the plant has broken down; its remaining columns do not exist, and nothing
      // is left to set.
      if (arcs.empty()) break;
      const bool planned = plan.planned[h][unit.plant];
      Set(x, arcs[counter][planned ? 0 : 1], 1);
      counter = planned ? std::max(counter - 1, 0) : std::min(counter + 1, unit.top);
      Set(x, mip.hours[h + 1].output[u], plan.output[h + 1][unit.plant]);
    }
  }
  const double full = problem.fullWater;
  for (int k = 1; k <= problem.last; ++k) {
    const MipHour& hour = mip.hours[k];
    const double turbines = plan.output[k][core::kGT] / problem.turbine;
    Set(x, hour.turbines, turbines);
    Set(x, hour.turbinesOn, turbines > 0 ? 1 : 0);
    const double y = plan.output[k][core::kPS];
    const int sets = plan.pumpingSets[k - 1];
    const double water = plan.level[k] / problem.levelPerWater;
    Set(x, hour.generated, std::max(y, 0.0));
    Set(x, hour.pumped, std::max(-y, 0.0));
    Set(x, hour.sets, sets);
    Set(x, hour.pumpingMode, sets > 0 ? 1 : 0);
    Set(x, hour.overflow, sets > 0 && water >= full ? 1 : 0);
    Set(x, hour.runsDry, sets == 0 && water <= 0 ? 1 : 0);
    Set(x, hour.water, water);
    double delivered = problem.turbine * turbines + y;
    // Read back from x, not from the plan, so that a plant without a column counts as 0, just as
    // in the balance row. The outputs must therefore be set first. With a need of 500 and 480
    // delivered, the shortfall becomes 20 and the surplus 0.
    for (int u = 0; u < kStartingPlants; ++u) delivered += ValueOf(x, hour.output[u]);
    Set(x, hour.surplus, std::max(delivered - problem.need[k], 0.0));
    Set(x, hour.shortfall, std::max(problem.need[k] - delivered, 0.0));
  }
  return x;
}

// Costs are minimised, so a sound bound lies neither below the relaxation's value nor above the
// score of a known plan. With search 900, relaxation 920 and plan 1000, a solver bound of 950 is
// returned as it is, while 910 or 1200 is rejected in favour of 900. An unsolved relaxation also
// leads to the search's bound. The note is written only on rejection.
double CheckedBound(double searchBound, const MipSolution& solution, double planScore,
                    std::string& note) {
  const bool aboveRelaxation =
      solution.lpSolved && solution.bound >= solution.lpValue - Slack(solution.lpValue);
  const bool belowPlan = solution.bound <= planScore + Slack(planScore);
  // The clamp lifts a solver bound that is weaker than the search's and trims one that exceeds the
  // plan within the slack. The inner min keeps its lower limit from passing the upper one, which
  // std::clamp requires.
  if (aboveRelaxation && belowPlan)
    return std::clamp(solution.bound, std::min(searchBound, planScore), planScore);
  note = "die Schranke des Lösers (" + GermanNumber(solution.bound) +
         ") passt nicht zu seiner Relaxation (" +
         (solution.lpSolved ? GermanNumber(solution.lpValue) : std::string("ungelöst")) +
         ") und dem Plan (" + GermanNumber(planScore) + "); angegeben ist die schwächere der Suche";
  return std::min(searchBound, planScore);
}

}  // namespace evaluation
