// The model, hour k = 0..L (L = lastHour), pass h = 0..L-1 filling hour h+1:
// - GA..KE: the start-up counter as a network of states 0..startUpTime per hour, one arc for
//   "planned above 0 (or regulating)" and one for "planned 0" out of each state; the plant
//   delivers at hour k exactly when its counter is 0 there, its output then continuous in its
//   range (planned whole MW and regulated outputs both lie in it). Arcs out of a state above 0
//   with a plan pay the start-up cost; a delivering hour pays the fixed part.
// - GT: whole turbines. PS: continuous generation, or whole pumping sets with an overflow
//   that may stop anywhere; the reservoir balance allows the half MW that rounding adds when it
//   runs dry or overflows.
// - A broken-down plant costs nothing from its breakdown pass on, and its output of that hour
//   still counts in the balance.
// - Each hour 1..L: outputs + river + shortfall - surplus = demand.
#include "evaluation/plan_model.h"

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "evaluation/plan_replay.h"

namespace evaluation {
namespace {

constexpr double kRoundingSlack = 0.5;  // MW that Round can add to what the reservoir holds
constexpr double kRelativeGap = 4e-3;   // the solver stops this near its bound
constexpr double kTimeLimitSeconds = 60;

// Columns and rows of a linear programme with integer columns.
class Programme {
 public:
  int Column(double low, double high, double cost, bool integer) {
    low_.push_back(low);
    high_.push_back(high);
    cost_.push_back(cost);
    integer_.push_back(integer);
    return static_cast<int>(cost_.size()) - 1;
  }
  void AddCost(int column, double cost) { cost_[column] += cost; }
  struct Term {
    int column;
    double factor;
  };
  void Row(const std::vector<Term>& terms, double low, double high) {
    const int row = static_cast<int>(rowLow_.size());
    for (const Term& t : terms) {
      rows_.push_back(row);
      columns_.push_back(t.column);
      factors_.push_back(t.factor);
    }
    rowLow_.push_back(low);
    rowHigh_.push_back(high);
  }
  void Load(OsiClpSolverInterface& solver) const {
    const CoinPackedMatrix matrix(false, rows_.data(), columns_.data(), factors_.data(),
                                  static_cast<CoinBigIndex>(factors_.size()));
    CoinPackedMatrix sized(matrix);
    sized.setDimensions(static_cast<int>(rowLow_.size()), static_cast<int>(cost_.size()));
    solver.loadProblem(sized, low_.data(), high_.data(), cost_.data(), rowLow_.data(),
                       rowHigh_.data());
    for (std::size_t c = 0; c < integer_.size(); ++c) {
      if (integer_[c]) solver.setInteger(static_cast<int>(c));
    }
  }

 private:
  std::vector<double> low_, high_, cost_;
  std::vector<bool> integer_;
  std::vector<int> rows_, columns_;
  std::vector<double> factors_;
  std::vector<double> rowLow_, rowHigh_;
};

constexpr double kInfinity = 1e30;
constexpr int kNone = -1;

// The columns of one plant at one hour; kNone where the plant has none.
struct HourColumns {
  int output = kNone;         // MW at hour k (GA..KE, GT turbines, PS generation in pass k-1)
  int delivering = kNone;     // GT
  int pumping = kNone;        // PS: MW pumped in pass k-1
  int sets = kNone;           // PS: pumping sets in pass k-1
  int level = kNone;          // PS: reservoir at hour k
  std::vector<int> planArcs;  // GA..KE: arcs with a plan out of the states of hour k
};

struct Columns {
  core::HourPlantArray<HourColumns> at{};
  core::HourArray<int> surplus{};
  core::HourArray<int> shortfall{};
};

// The hours from which the plant's cost no longer counts: its breakdown pass, or after L.
int CostEnd(const DayConditions& conditions, int plant, int last) {
  const int b = conditions.breakdownPass[plant];
  return b >= 0 && b <= last ? b : last + 1;
}

// Outputs exist up to the breakdown pass (its hour still counts in the balance) or to L.
int OutputEnd(const DayConditions& conditions, int plant, int last) {
  const int b = conditions.breakdownPass[plant];
  return b >= 0 && b < last ? b : last;
}

void AddStartingPlant(Programme& lp, Columns& cols, const DayConditions& conditions,
                      const RuleFigures& figures, int p, int last) {
  const int top = figures.newDay.startUpTime[p];
  const int start = std::clamp<int>(figures.newDay.startUpLeft[p], 0, top);
  const PlantLimits& limits = figures.limits[p];
  const double low = std::min(limits.lowest, limits.canRegulate ? limits.regulationLow : kInfinity);
  const double high = std::max(limits.highest, limits.regulationHigh);
  const int costEnd = CostEnd(conditions, p, last);
  const int outputEnd = OutputEnd(conditions, p, last);
  // into[s]: the arcs of the previous hour that lead to state s of this hour.
  std::vector<std::vector<int>> into(top + 1);
  std::vector<bool> reachable(top + 1, false);
  reachable[start] = true;
  for (int h = 0; h < outputEnd; ++h) {
    std::vector<std::vector<int>> next(top + 1);
    std::vector<bool> nextReachable(top + 1, false);
    const bool counts = h < costEnd;
    for (int s = 0; s <= top; ++s) {
      if (!reachable[s]) continue;
      const int planned = lp.Column(0, 1, counts && s > 0 ? figures.startingCost[p] : 0, true);
      const int idle = lp.Column(0, 1, 0, true);
      cols.at[h][p].planArcs.push_back(planned);
      const int down = std::max(s - 1, 0);
      const int up = std::min(s + 1, top);
      next[down].push_back(planned);
      next[up].push_back(idle);
      nextReachable[down] = nextReachable[up] = true;
      // The arcs out of s carry what arrived in s.
      std::vector<Programme::Term> flow = {{planned, 1}, {idle, 1}};
      for (int arc : into[s]) flow.push_back({arc, -1});
      const double arriving = h == 0 ? 1 : 0;
      lp.Row(flow, arriving, arriving);
    }
    into = next;
    reachable = nextReachable;
    // Hour h+1: delivering exactly when the counter is 0.
    const int k = h + 1;
    const bool costsAtK = k < costEnd;
    const int output = lp.Column(0, high, costsAtK ? figures.costPerMw[p] : 0, false);
    cols.at[k][p].output = output;
    std::vector<Programme::Term> upper = {{output, 1}};
    std::vector<Programme::Term> lower = {{output, 1}};
    for (int arc : into[0]) {
      upper.push_back({arc, -high});
      lower.push_back({arc, -low});
      if (costsAtK) lp.AddCost(arc, figures.deliveringCost[p]);
    }
    lp.Row(upper, -kInfinity, 0);
    lp.Row(lower, 0, kInfinity);
  }
}

void AddGasTurbines(Programme& lp, Columns& cols, const DayConditions& conditions,
                    const RuleFigures& figures, int last) {
  const int p = core::kGT;
  const PlantLimits& limits = figures.limits[p];
  const double turbines = std::floor(limits.highest / limits.step);
  const int costEnd = CostEnd(conditions, p, last);
  for (int k = 1; k <= OutputEnd(conditions, p, last); ++k) {
    const bool counts = k < costEnd;
    const int n = lp.Column(0, turbines, counts ? figures.costPerMw[p] * limits.step : 0, true);
    const int on = lp.Column(0, 1, counts ? figures.deliveringCost[p] : 0, true);
    lp.Row({{n, 1}, {on, -turbines}}, -kInfinity, 0);
    cols.at[k][p].output = n;
    cols.at[k][p].delivering = on;
  }
}

void AddPumpedStorage(Programme& lp, Columns& cols, const RuleFigures& figures, int last) {
  const int p = core::kPS;
  const PlantLimits& limits = figures.limits[p];
  const double most = -limits.mostPumping;
  const double sets = std::floor(most / limits.pumpingStep);
  const double full = figures.fullLevel;
  const double startLevel = figures.newDay.storageLevel[0];
  int previousLevel = kNone;
  for (int h = 0; h < last; ++h) {
    const int k = h + 1;
    const int generated = lp.Column(0, limits.highest, figures.costPerMw[p], false);
    const int pumped = lp.Column(0, most, 0, false);
    const int n = lp.Column(0, sets, 0, true);
    const int pumpingMode = lp.Column(0, 1, 0, true);
    const int overflow = lp.Column(0, 1, 0, true);
    const int runsDry = lp.Column(0, 1, 0, true);
    const int level = lp.Column(0, full, 0, false);
    lp.Row({{generated, 1}, {pumpingMode, limits.highest}}, -kInfinity, limits.highest);
    lp.Row({{n, 1}, {pumpingMode, -sets}}, -kInfinity, 0);
    lp.Row({{pumped, 1}, {n, -limits.pumpingStep}}, -kInfinity, 0);
    lp.Row({{pumped, 1}, {n, -limits.pumpingStep}, {overflow, most}}, 0, kInfinity);
    lp.Row({{overflow, 1}, {pumpingMode, -1}}, -kInfinity, 0);
    lp.Row({{runsDry, 1}, {pumpingMode, 1}}, -kInfinity, 1);
    lp.Row({{level, 1}, {overflow, -full}}, 0, kInfinity);
    lp.Row({{level, 1}, {runsDry, full}}, -kInfinity, full);
    // level(k) <= level(h) - generated/600 + pumped/840 + the rounding at either end
    std::vector<Programme::Term> water = {{level, 1},
                                          {generated, figures.levelPerMwGenerated},
                                          {pumped, -figures.levelPerMwPumped},
                                          {runsDry, -kRoundingSlack * figures.levelPerMwGenerated},
                                          {overflow, -kRoundingSlack * figures.levelPerMwPumped}};
    double previous = startLevel;
    if (previousLevel != kNone) {
      water.push_back({previousLevel, -1});
      previous = 0;
    }
    lp.Row(water, -kInfinity, previous);
    cols.at[k][p].output = generated;
    cols.at[k][p].pumping = pumped;
    cols.at[k][p].sets = n;
    cols.at[k][p].level = level;
    previousLevel = level;
  }
}

void AddBalance(Programme& lp, Columns& cols, const DayConditions& conditions,
                const RuleFigures& figures, int last) {
  const double riverMost = figures.newDay.maxPower[core::kLW];
  for (int k = 1; k <= last; ++k) {
    const int surplus = lp.Column(0, kInfinity, figures.surplusWeight, false);
    const int shortfall = lp.Column(0, kInfinity, figures.shortfallWeight, false);
    std::vector<Programme::Term> terms = {{surplus, -1}, {shortfall, 1}};
    for (int p = core::kPS; p <= core::kKE; ++p) {
      const HourColumns& c = cols.at[k][p];
      if (c.output == kNone) continue;
      const double factor = p == core::kGT ? figures.limits[p].step : 1;
      terms.push_back({c.output, factor});
      if (c.pumping != kNone) terms.push_back({c.pumping, -1});
    }
    const double demand = conditions.demand[k] - RiverOutputAt(conditions, k, riverMost);
    lp.Row(terms, demand, demand);
    cols.surplus[k] = surplus;
    cols.shortfall[k] = shortfall;
  }
}

// The cost of hour 0, which no plan changes: the plants delivering at the start.
double HourZeroCost(const DayConditions& conditions, const RuleFigures& figures) {
  double cost = 0;
  for (int p = core::kPS; p <= core::kLW; ++p) {
    const double output = figures.newDay.output[0][p];
    if (output > 0 && conditions.breakdownPass[p] != 0) {
      cost += figures.costPerMw[p] * output + figures.deliveringCost[p];
    }
  }
  return cost;
}

int QuietCallBack(CbcModel*, int) {
  return 0;
}

ModelPlan ReadPlan(const Columns& cols, const double* x, const RuleFigures& figures, int last) {
  ModelPlan plan;
  const auto value = [x](int column) { return column == kNone ? 0.0 : x[column]; };
  plan.level[0] = figures.newDay.storageLevel[0];
  for (int p = core::kPS; p <= core::kLW; ++p) plan.output[0][p] = figures.newDay.output[0][p];
  for (int k = 1; k <= last; ++k) {
    for (int p = core::kPS; p <= core::kKE; ++p) {
      const HourColumns& c = cols.at[k][p];
      if (p == core::kGT) {
        plan.output[k][p] = std::round(value(c.output)) * figures.limits[p].step;
        plan.planned[k - 1][p] = plan.output[k][p] > 0;
      } else if (p == core::kPS) {
        plan.pumpingSets[k - 1] = static_cast<int>(std::round(value(c.sets)));
        plan.output[k][p] = value(c.output) - value(c.pumping);
        plan.planned[k - 1][p] = plan.pumpingSets[k - 1] > 0 || value(c.output) > 0;
        plan.level[k] = value(c.level);
      } else {
        plan.output[k][p] = value(c.output);
      }
    }
  }
  for (int k = 0; k <= last; ++k) {
    for (int p = core::kGA; p <= core::kKE; ++p) {
      double arcs = 0;
      for (int arc : cols.at[k][p].planArcs) arcs += x[arc];
      plan.planned[k][p] = arcs > 0.5;
    }
  }
  return plan;
}

}  // namespace

bool PlanModelAvailable() {
  return true;
}

ModelPlan SolvePlanModel(const DayConditions& conditions, const RuleFigures& figures,
                         double cutoff) {
  static std::mutex solverInUse;
  const std::lock_guard<std::mutex> lock(solverInUse);
  const int last = std::clamp(conditions.lastHour, 0, core::kLastHour);
  Programme lp;
  Columns cols;
  for (int p = core::kGA; p <= core::kKE; ++p)
    AddStartingPlant(lp, cols, conditions, figures, p, last);
  AddGasTurbines(lp, cols, conditions, figures, last);
  AddPumpedStorage(lp, cols, figures, last);
  AddBalance(lp, cols, conditions, figures, last);

  OsiClpSolverInterface solver;
  lp.Load(solver);
  solver.messageHandler()->setLogLevel(0);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);
  CbcModel model(solver);
  model.messageHandler()->setLogLevel(0);
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  data.useSignalHandler_ = false;
  CbcMain0(model, data);
  const double fixed = HourZeroCost(conditions, figures);
  const std::string gap = std::to_string(kRelativeGap);
  const std::string seconds = std::to_string(kTimeLimitSeconds);
  const std::string below = std::to_string(cutoff - fixed);
  const char* arguments[] = {"evaluation", "-log",          "0",       "-ratioGap",   gap.c_str(),
                             "-sec",       seconds.c_str(), "-cutoff", below.c_str(), "-threads",
                             "0",          "-solve",        "-quit"};
  CbcMain1(static_cast<int>(std::size(arguments)), arguments, model, QuietCallBack, data);

  // No plan below the cutoff when the search ran to its end without one.
  const bool exhausted = !model.isSecondsLimitReached() && model.bestSolution() == nullptr;
  const double bound = exhausted ? cutoff : model.getBestPossibleObjValue() + fixed;
  const double* x = model.bestSolution();
  ModelPlan plan;
  if (x != nullptr) {
    plan = ReadPlan(cols, x, figures, last);
    plan.solved = true;
    plan.score = model.getObjValue() + fixed;
  }
  plan.bound = std::min({bound, cutoff, x != nullptr ? plan.score : cutoff});
  return plan;
}

}  // namespace evaluation
