// The search, hour k = 1..L (L = lastHour), pass h = 0..L-1 filling hour h+1:
// - The start-up counters of GA, OE, K1, K2, K3 and KE (0..startUpTime each) are the state of
//   the day; in each pass every plant is planned above 0 (or regulates) or is planned at 0, and
//   a plant delivers at hour k exactly when its counter is 0 there. A dynamic programme over
//   these states gives the cheapest sequence of states exactly.
// - Within an hour, the plants that deliver run anywhere in their range, GT with whole
//   turbines, PS generating or pumping, the rest surplus or shortfall: the cheapest way is found
//   by filling the cheapest megawatts first.
// - The bound: the water that PS uses in hour k is priced at lambda[k]; the hours then part, and
//   the reservoir (0 to full, with the half MW that rounding adds when it runs dry or overflows)
//   takes what the prices make worth most. Every price gives a bound; the prices are raised
//   where the hours use more water than the reservoir gives (subgradient steps). What it
//   relaxes: the plants run at any output in their range (not whole MW), PS pumps any power up
//   to its six sets, and the prices join the hours only on average.
// - The plan: the states of the priced search are kept, and the reservoir is then planned exactly
//   over whole MWh (PS plans whole MW and pumps 50 MWh per set), alternating with the states for
//   the water so planned, while that lowers the score.
// - The exact search: by the best prices, most states of most hours lie above the plan's score
//   for every plan through them (of 1 728 states, a few dozen an hour remain). Over the states
//   that remain, the states and the reservoir in whole MWh are searched together, hour by hour;
//   its least score bounds every plan through them, and the plan's score bounds the rest. It
//   relaxes only the plants' outputs and the fraction of the demand that PS takes up while it
//   regulates, so its bound lies within a few hundredths of a per cent of the best plan.
#include "evaluation/best_plan_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/day_rules.h"

namespace evaluation {
namespace {

constexpr int kUnits = kStartingPlants;  // GA + i
constexpr int kMasks = 1 << kUnits;
constexpr double kInfinity = 1e300;
constexpr int kIterations = 400;
// The plan is made anew from the states of every so many prices: they differ in the hours
// where the reservoir's water is worth most, and the best of them lies far nearer the optimum
// than the first.
constexpr int kPrimalEvery = 100;
constexpr int kPatience = 15;       // steps without a better bound before the step length halves
constexpr double kFirstStep = 1.0;  // of the Polyak step towards the best score
constexpr double kLeastStep = 1e-3;
constexpr double kCloseEnough = 2e-5;  // relative gap at which the search stops
constexpr double kFirstPrice = 15;     // per MWh of water, about the coal plants' cost
constexpr int kAlternations = 4;
constexpr int kProgressEvery = 10;    // prices between two calls of the progress
constexpr double kPricesShare = 0.7;  // of the search's time, the rest the exact search's

using Unit = StartingPlant;

// The problem with the states of the start-up counters: one number per combination.
struct Day : PlanProblem {
  explicit Day(const PlanProblem& problem) : PlanProblem(problem) {}
  int states = 1;
  std::vector<int> mask;  // the delivering plants of each state
  int startState = 0;
  std::array<int, kUnits> stride{};
};

int CounterOf(const Day& day, int state, int u) {
  return state / day.stride[u] % (day.units[u].top + 1);
}

// What PS does in an hour: priced water, or a fixed output (negative while pumping).
struct Storage {
  bool priced = false;
  double price = 0;
  bool pumping = false;
  double output = 0;
};

struct Segment {
  double cap = 0, cost = 0;
  int id = 0;
};
constexpr int kGeneration = kUnits;
constexpr int kShortfall = kUnits + 1;
constexpr int kPumping = kUnits + 2;
constexpr int kSurplus = kUnits + 3;
constexpr int kIds = kUnits + 4;

struct HourDispatch {
  double cost = kInfinity;  // with the priced water
  int turbines = 0;
  std::array<double, kIds> amount{};  // unit outputs above their lowest value, PS, gaps
  double water = 0;                   // MWh of generation taken from the reservoir
};

struct Segments {
  std::array<Segment, kIds> at{};
  int count = 0;
  void Add(double cap, double cost, int id) {
    int i = count++;
    while (i > 0 && at[i - 1].cost > cost) {
      at[i] = at[i - 1];
      --i;
    }
    at[i] = {cap, cost, id};
  }
};

// The cheapest way to meet a net need: supply first or sinks first, then supply and sinks in
// pairs while a pair costs less than nothing. Both lists end in an unlimited segment.
double Fill(double need, const Segments& supply, const Segments& sinks,
            std::array<double, kIds>& amount) {
  double cost = 0;
  int i = 0, j = 0;
  double usedI = 0, usedJ = 0;
  const auto take = [&amount, &cost](const Segment& s, double& used, double mw) {
    used += mw;
    amount[s.id] += mw;
    cost += mw * s.cost;
  };
  for (double rest = need; rest > 0 && i < supply.count;) {
    const double mw = std::min(rest, supply.at[i].cap - usedI);
    take(supply.at[i], usedI, mw);
    rest -= mw;
    if (usedI >= supply.at[i].cap) ++i, usedI = 0;
  }
  for (double rest = -need; rest > 0 && j < sinks.count;) {
    const double mw = std::min(rest, sinks.at[j].cap - usedJ);
    take(sinks.at[j], usedJ, mw);
    rest -= mw;
    if (usedJ >= sinks.at[j].cap) ++j, usedJ = 0;
  }
  while (i < supply.count && j < sinks.count && supply.at[i].cost + sinks.at[j].cost < 0) {
    const double mw = std::min(supply.at[i].cap - usedI, sinks.at[j].cap - usedJ);
    take(supply.at[i], usedI, mw);
    take(sinks.at[j], usedJ, mw);
    if (usedI >= supply.at[i].cap) ++i, usedI = 0;
    if (usedJ >= sinks.at[j].cap) ++j, usedJ = 0;
  }
  return cost;
}

// The cheapest dispatch of hour k with the plants of `mask` delivering.
HourDispatch DispatchHour(const Day& day, int k, int mask, const Storage& storage) {
  HourDispatch best;
  double fixed = 0;
  double need = day.need[k];
  Segments supply;
  Segments sinks;
  for (int u = 0; u < kUnits; ++u) {
    if (!(mask >> u & 1)) continue;
    const Unit& unit = day.units[u];
    const double perMw = unit.FreeAt(k) ? 0 : unit.perMw;
    fixed += unit.FreeAt(k) ? 0 : unit.delivering + perMw * unit.low;
    need -= unit.low;
    supply.Add(unit.high - unit.low, perMw, u);
  }
  supply.Add(kInfinity, day.shortfall, kShortfall);
  sinks.Add(kInfinity, day.surplus, kSurplus);
  const bool turbinesFree = day.turbineBreakdown == k;
  // With a price of at least 0 generating and pumping at once never pays, so one filling with
  // both finds the cheaper of the two.
  const bool bothAtOnce = storage.priced && storage.price >= 0;
  const int modes = storage.priced && !bothAtOnce ? 2 : 1;
  for (int mode = 0; mode < modes; ++mode) {
    Segments withStorage[2] = {supply, sinks};
    if (storage.priced && (mode == 0 || bothAtOnce)) {
      withStorage[0].Add(day.generationMost, storage.price + day.generationPerMw, kGeneration);
    }
    if (storage.priced && (mode == 1 || bothAtOnce)) {
      withStorage[1].Add(day.pumpingStep * day.pumpingSets, -storage.price * day.waterPerPumpedMw,
                         kPumping);
    }
    for (int n = 0; n <= day.TurbinesAt(k); ++n) {
      HourDispatch d;
      d.turbines = n;
      d.amount.fill(0);
      const double turbineCost =
          n == 0 || turbinesFree ? 0 : day.turbineDelivering + day.turbinePerMw * day.turbine * n;
      const double rest = need - day.turbine * n - (storage.priced ? 0 : storage.output);
      const double generated = storage.priced ? 0 : std::max(storage.output, 0.0);
      d.cost = fixed + turbineCost + day.generationPerMw * generated +
               Fill(rest, withStorage[0], withStorage[1], d.amount);
      if (storage.priced) {
        d.water = d.amount[kGeneration] - day.waterPerPumpedMw * d.amount[kPumping];
      } else {
        d.water = storage.output >= 0 ? storage.output : day.waterPerPumpedMw * storage.output;
      }
      if (d.cost < best.cost) best = d;
    }
  }
  return best;
}

// The sequence of states: the cheapest cost from each state of hour h on, and the path.
struct StatePath {
  double cost = 0;                                      // passes 0..L-1, hours 1..L
  core::HourArray<int> state{};                         // at hour k
  core::HourArray<std::array<bool, kUnits>> planned{};  // in pass h
};

using HourCosts = std::vector<std::array<double, kMasks>>;  // hour k, delivering plants

double StartCost(const Day& day, int u, int counter, bool planned) {
  return planned && counter > 0 ? day.units[u].starting : 0;
}

int NextCounter(const Unit& unit, int counter, bool planned) {
  return planned ? std::max(counter - 1, 0) : std::min(counter + 1, unit.top);
}

int WithCounter(const Day& day, int state, int u, int counter) {
  return state + (counter - CounterOf(day, state, u)) * day.stride[u];
}

// rest[h][s]: the cheapest cost of passes h..L-1 from state s at hour h.
std::vector<std::vector<double>> RestCosts(const Day& day, const HourCosts& hourCost) {
  const int states = day.states;
  std::vector<std::vector<double>> rest(day.last + 1, std::vector<double>(states, 0));
  std::vector<double> g(states), next(states);
  for (int h = day.last - 1; h >= 0; --h) {
    for (int s = 0; s < states; ++s) g[s] = hourCost[h + 1][day.mask[s]] + rest[h + 1][s];
    // One plant after the other: its counter of hour h replaces that of hour h+1.
    for (int u = 0; u < kUnits; ++u) {
      const Unit& unit = day.units[u];
      for (int s = 0; s < states; ++s) {
        const int c = CounterOf(day, s, u);
        double best = g[WithCounter(day, s, u, NextCounter(unit, c, false))];
        if (unit.MayPlan(h)) {
          best = std::min(best, StartCost(day, u, c, true) +
                                    g[WithCounter(day, s, u, NextCounter(unit, c, true))]);
        }
        next[s] = best;
      }
      std::swap(g, next);
    }
    rest[h] = g;
  }
  return rest;
}

// ahead[h][s]: the cheapest cost of passes 0..h-1 that reaches state s at hour h.
std::vector<std::vector<double>> AheadCosts(const Day& day, const HourCosts& hourCost) {
  const int states = day.states;
  std::vector<std::vector<double>> ahead(day.last + 1, std::vector<double>(states, kInfinity));
  ahead[0][day.startState] = 0;
  std::vector<double> g(states), next(states);
  for (int h = 0; h < day.last; ++h) {
    g = ahead[h];
    // One plant after the other: its counter of hour h+1 replaces that of hour h.
    for (int u = 0; u < kUnits; ++u) {
      const Unit& unit = day.units[u];
      std::fill(next.begin(), next.end(), kInfinity);
      for (int s = 0; s < states; ++s) {
        if (g[s] >= kInfinity) continue;
        const int c = CounterOf(day, s, u);
        const int idle = WithCounter(day, s, u, NextCounter(unit, c, false));
        next[idle] = std::min(next[idle], g[s]);
        if (unit.MayPlan(h)) {
          const int planned = WithCounter(day, s, u, NextCounter(unit, c, true));
          next[planned] = std::min(next[planned], g[s] + StartCost(day, u, c, true));
        }
      }
      std::swap(g, next);
    }
    for (int s = 0; s < states; ++s) {
      if (g[s] < kInfinity) g[s] += hourCost[h + 1][day.mask[s]];
    }
    ahead[h + 1] = g;
  }
  return ahead;
}

StatePath BestStates(const Day& day, const HourCosts& hourCost) {
  const std::vector<std::vector<double>> rest = RestCosts(day, hourCost);
  StatePath path;
  path.cost = rest[0][day.startState];
  path.state[0] = day.startState;
  for (int h = 0; h < day.last; ++h) {
    const int s = path.state[h];
    double best = kInfinity;
    for (int choice = 0; choice < kMasks; ++choice) {
      double cost = 0;
      int to = s;
      bool allowed = true;
      for (int u = 0; u < kUnits && allowed; ++u) {
        const bool planned = choice >> u & 1;
        allowed = !planned || day.units[u].MayPlan(h);
        const int c = CounterOf(day, s, u);
        cost += StartCost(day, u, c, planned);
        to = WithCounter(day, to, u, NextCounter(day.units[u], c, planned));
      }
      if (!allowed) continue;
      cost += hourCost[h + 1][day.mask[to]] + rest[h + 1][to];
      if (cost < best) {
        best = cost;
        path.state[h + 1] = to;
        for (int u = 0; u < kUnits; ++u) path.planned[h][u] = choice >> u & 1;
      }
    }
  }
  return path;
}

// The reservoir's part of the bound: the most that the prices make of the water it can give,
// levels anywhere from empty to full.
struct Reservoir {
  double value = 0;
  core::HourArray<double> water{};  // given in hour k
};

Reservoir BestReservoir(const Day& day, const core::HourArray<double>& price) {
  Reservoir r;
  core::HourArray<double> level{};
  level[0] = day.startWater;
  for (int k = 1; k <= day.last; ++k) {
    const double gain = k < day.last ? price[k + 1] - price[k] : -price[k];
    level[k] = gain > 0 ? day.fullWater : 0;
  }
  for (int k = 1; k <= day.last; ++k) {
    const double slack = price[k] > 0 ? day.drySlack : -day.overflowSlack;
    r.water[k] = level[k - 1] - level[k] + slack;
    r.value += price[k] * r.water[k];
  }
  return r;
}

// A plan: the states, and per hour the turbines, PS's output and the dispatch.
struct Candidate {
  double score = kInfinity;  // the plan's cost, hour 0 included
  StatePath path;
  core::HourArray<double> storageOutput{};  // PS at hour k, negative while pumping
  core::HourArray<int> pumpingSets{};       // in pass k-1
  core::HourArray<int> water{};             // at hour k, MWh of generation
};

// The reservoir planned exactly for given states: whole MW of generation, whole pumping sets.
void PlanReservoir(const Day& day, Candidate& c) {
  const int levels = day.fullWater + 1;
  const int most = static_cast<int>(day.generationMost);
  const int pumped = static_cast<int>(std::lround(day.pumpingStep * day.pumpingSets));
  // cost[k][y + pumped]: hour k with PS delivering y MW.
  std::vector<std::vector<double>> cost(day.last + 1,
                                        std::vector<double>(most + pumped + 1, kInfinity));
  for (int k = 1; k <= day.last; ++k) {
    const int mask = day.mask[c.path.state[k]];
    for (int y = -pumped; y <= most; ++y) {
      cost[k][y + pumped] = DispatchHour(day, k, mask, {false, 0, y < 0, double(y)}).cost;
    }
  }
  const auto pumpedInto = [&day](int level, int sets, int& to) {
    to = level + sets * day.waterPerSet;
    if (to <= day.fullWater) return static_cast<int>(std::lround(sets * day.pumpingStep));
    to = day.fullWater;
    return static_cast<int>(core::Round((day.fullWater - level) / day.waterPerPumpedMw));
  };
  // choice[k][level]: the generation (>= 0) or the pumping sets (< 0) of the best action.
  std::vector<std::vector<double>> rest(day.last + 1, std::vector<double>(levels, 0));
  std::vector<std::vector<int>> choice(day.last + 1, std::vector<int>(levels, 0));
  for (int k = day.last; k >= 1; --k) {
    for (int level = 0; level < levels; ++level) {
      double best = kInfinity;
      for (int g = 0; g <= std::min(most, level); ++g) {
        const double value = cost[k][g + pumped] + rest[k][level - g];
        if (value < best) best = value, choice[k][level] = g;
      }
      for (int sets = 1; sets <= day.pumpingSets; ++sets) {
        int to = 0;
        const int q = pumpedInto(level, sets, to);
        const double value = cost[k][pumped - q] + rest[k][to];
        if (value < best) best = value, choice[k][level] = -sets;
      }
      rest[k - 1][level] = best;
    }
  }
  c.score = day.hourZeroCost + rest[0][day.startWater];
  int level = day.startWater;
  c.water[0] = level;
  for (int k = 1; k <= day.last; ++k) {
    const int chosen = choice[k][level];
    int to = level - chosen;
    c.pumpingSets[k] = std::max(-chosen, 0);
    c.storageOutput[k] = chosen >= 0 ? chosen : -pumpedInto(level, -chosen, to);
    c.water[k] = level = to;
  }
  double starts = 0;
  for (int h = 0; h < day.last; ++h) {
    for (int u = 0; u < kUnits; ++u)
      starts += StartCost(day, u, CounterOf(day, c.path.state[h], u), c.path.planned[h][u]);
  }
  c.score += starts;
}

// The states for a fixed output of PS.
StatePath StatesFor(const Day& day, const core::HourArray<double>& storageOutput) {
  HourCosts cost(day.last + 1);
  for (int k = 1; k <= day.last; ++k) {
    for (int mask = 0; mask < kMasks; ++mask) {
      const double y = storageOutput[k];
      cost[k][mask] = DispatchHour(day, k, mask, {false, 0, y < 0, y}).cost;
    }
  }
  return BestStates(day, cost);
}

// The reservoir and the states planned in turn, from the given states, while the score falls.
Candidate Improve(const Day& day, const StatePath& start) {
  Candidate best;
  best.path = start;
  PlanReservoir(day, best);
  for (int i = 0; i < kAlternations; ++i) {
    Candidate next;
    next.path = StatesFor(day, best.storageOutput);
    PlanReservoir(day, next);
    if (next.score >= best.score - 1e-6) break;
    best = next;
  }
  return best;
}

Day DayOf(const PlanProblem& problem) {
  Day day(problem);
  int stride = 1;
  for (int u = 0; u < kUnits; ++u) {
    day.stride[u] = stride;
    stride *= day.units[u].top + 1;
  }
  day.states = stride;
  day.mask.resize(stride);
  for (int s = 0; s < stride; ++s) {
    int mask = 0;
    for (int u = 0; u < kUnits; ++u) mask |= (CounterOf(day, s, u) == 0 ? 1 : 0) << u;
    day.mask[s] = mask;
  }
  for (int u = 0; u < kUnits; ++u) day.startState += day.units[u].start * day.stride[u];
  return day;
}

ModelPlan PlanOf(const Day& day, const Candidate& c) {
  ModelPlan plan;
  plan.solved = true;
  plan.score = c.score;
  plan.output[0] = day.hourZeroOutput;
  plan.level[0] = c.water[0] * day.levelPerWater;
  for (int k = 1; k <= day.last; ++k) {
    const double y = c.storageOutput[k];
    const int mask = day.mask[c.path.state[k]];
    const HourDispatch d = DispatchHour(day, k, mask, {false, 0, y < 0, y});
    for (int u = 0; u < kUnits; ++u) {
      if (mask >> u & 1) plan.output[k][day.units[u].plant] = day.units[u].low + d.amount[u];
      plan.planned[k - 1][day.units[u].plant] = c.path.planned[k - 1][u];
    }
    plan.output[k][core::kGT] = day.turbine * d.turbines;
    plan.planned[k - 1][core::kGT] = d.turbines > 0;
    plan.output[k][core::kPS] = y;
    plan.planned[k - 1][core::kPS] = y != 0;
    plan.pumpingSets[k - 1] = c.pumpingSets[k];
    plan.level[k] = c.water[k] * day.levelPerWater;
  }
  return plan;
}

// through[h][s]: no plan that passes state s at hour h scores below this, by the prices given;
// kInfinity where no plan reaches s.
using JointBounds = std::vector<std::vector<double>>;

JointBounds ThroughStates(const Day& day, const core::HourArray<double>& price) {
  HourCosts cost(day.last + 1);
  for (int k = 1; k <= day.last; ++k) {
    for (int mask = 0; mask < kMasks; ++mask)
      cost[k][mask] = DispatchHour(day, k, mask, {true, price[k], false, 0}).cost;
  }
  const std::vector<std::vector<double>> rest = RestCosts(day, cost);
  const std::vector<std::vector<double>> ahead = AheadCosts(day, cost);
  const double fixed = day.hourZeroCost - BestReservoir(day, price).value;
  JointBounds through(day.last + 1, std::vector<double>(day.states, kInfinity));
  for (int h = 0; h <= day.last; ++h) {
    for (int s = 0; s < day.states; ++s) {
      if (ahead[h][s] < kInfinity) through[h][s] = fixed + ahead[h][s] + rest[h][s];
    }
  }
  return through;
}

// The bound of every plan that passes each counter state of each plant.
StateBounds BoundsThrough(const Day& day, const JointBounds& through) {
  StateBounds bounds;
  bounds.through.resize(day.last + 1);
  for (int h = 0; h <= day.last; ++h) {
    for (int u = 0; u < kUnits; ++u) bounds.through[h][u].assign(day.units[u].top + 1, kInfinity);
    for (int s = 0; s < day.states; ++s) {
      for (int u = 0; u < kUnits; ++u) {
        double& least = bounds.through[h][u][CounterOf(day, s, u)];
        least = std::min(least, through[h][s]);
      }
    }
  }
  return bounds;
}

// The exact search: the states that may still lead below a threshold, and with them the
// reservoir in whole MWh of generation, hour by hour. It relaxes no more than the plants'
// outputs (anywhere in their range). In a played day PS's output is a whole number of MW,
// except while it regulates, when it takes up the fraction of the demand: such an hour is
// counted with the water of the whole MW below, so the reservoir here holds at least what it
// holds in the day, and an overflow may draw any power from what the reservoir takes up to the
// sets' whole power.
constexpr std::size_t kMostExactCells = std::size_t{4} << 20;  // states x levels over the day

// The costs of hour k with the plants of one mask delivering, by what PS does.
struct StorageCosts {
  std::vector<double> generating;  // g = 0..most MW
  std::vector<double> cheapest;    // the cheaper of g and g plus the hour's fraction (g < most)
  std::vector<double> pumping;     // q = 0..all sets' MW
  std::vector<std::vector<double>> overflowing;  // [n][q]: the least of pumping q..n sets' MW
};

StorageCosts StorageCostsOf(const Day& day, int k, int mask) {
  const int most = static_cast<int>(day.generationMost);
  const int sets = day.pumpingSets;
  const int step = static_cast<int>(std::lround(day.pumpingStep));
  const double fraction = day.need[k] - std::floor(day.need[k]);
  const bool fractional = fraction > 1e-9 && fraction < 1 - 1e-9;
  const auto at = [&](double y) { return DispatchHour(day, k, mask, {false, 0, y < 0, y}).cost; };
  // PS planned in whole MW: with no delivering plant to regulate, the plans are whole MW and the
  // demand's fraction is met as surplus or shortfall (outputs that sum to the MW below the
  // demand, or to the MW above it).
  bool regulated = false;
  for (int u = 0; u < kUnits; ++u)
    regulated = regulated || ((mask >> u & 1) && day.units[u].regulates);
  const auto whole = [&](int y) {
    if (!fractional || regulated) return at(y);
    const double generated = day.generationPerMw * std::max(y, 0);
    return std::min(at(y + fraction) - day.generationPerMw * std::max(y + fraction, 0.0) +
                        generated + fraction * day.shortfall,
                    at(y - (1 - fraction)) -
                        day.generationPerMw * std::max(y - (1 - fraction), 0.0) + generated +
                        (1 - fraction) * day.surplus);
  };
  StorageCosts c;
  c.generating.resize(most + 1);
  c.cheapest.resize(most + 1);
  for (int g = 0; g <= most; ++g) {
    c.generating[g] = whole(g);
    c.cheapest[g] =
        fractional && g < most ? std::min(c.generating[g], at(g + fraction)) : c.generating[g];
  }
  c.pumping.resize(step * sets + 1);
  for (int q = 0; q <= step * sets; ++q) c.pumping[q] = whole(-q);
  c.overflowing.resize(sets + 1);
  for (int n = 1; n <= sets; ++n) {
    std::vector<double>& least = c.overflowing[n];
    least.assign(step * n + 1, kInfinity);
    least[step * n] = c.pumping[step * n];
    for (int q = step * n - 1; q >= 0; --q) least[q] = std::min(c.pumping[q], least[q + 1]);
  }
  return c;
}

// What PS does in a pass: generate (>= 0 MW) or pump with sets (< 0).
struct StorageStep {
  double cost = kInfinity;
  int generated = 0;
  int sets = 0;
};

class ExactSearch {
 public:
  ExactSearch(const Day& day, const JointBounds& through, double threshold)
      : day_(day), levels_(day.fullWater + 1), alive_(day.last + 1) {
    for (int h = 0; h <= day.last; ++h) {
      for (int s = 0; s < day.states; ++s) {
        if (through[h][s] < threshold) alive_[h].push_back(s);
      }
    }
  }

  std::size_t Cells() const {
    std::size_t cells = 0;
    for (const std::vector<int>& states : alive_) cells += states.size() * levels_;
    return cells;
  }

  // The least score over the states kept, kInfinity when none reaches the day's end.
  double Solve() {
    if (alive_[0].empty() || alive_[0][0] != day_.startState) return kInfinity;
    costs_.assign(day_.last + 1, {});
    kept_.assign(day_.last + 1, {});
    std::vector<std::vector<double>> rest(alive_[day_.last].size(),
                                          std::vector<double>(levels_, 0));
    Keep(day_.last, rest);
    for (int h = day_.last - 1; h >= 0; --h) {
      const int k = h + 1;
      std::vector<std::vector<double>> after;  // hour k's storage step taken, for each state
      for (std::size_t j = 0; j < alive_[k].size(); ++j)
        after.push_back(AfterStorage(k, j, rest[j]));
      costs_[k].clear();  // made again for the few states that Path looks at
      rest.assign(alive_[h].size(), std::vector<double>(levels_, kInfinity));
      for (std::size_t i = 0; i < alive_[h].size(); ++i) {
        for (std::size_t j = 0; j < alive_[k].size(); ++j) {
          bool planned[kUnits];
          const double start = Transition(h, alive_[h][i], alive_[k][j], planned);
          if (start >= kInfinity) continue;
          for (int w = 0; w < levels_; ++w) rest[i][w] = std::min(rest[i][w], start + after[j][w]);
        }
      }
      Keep(h, rest);
    }
    return day_.hourZeroCost + rest[0][day_.startWater];
  }

  // The states of the least score found by Solve.
  StatePath Path() {
    StatePath path;
    path.state[0] = day_.startState;
    std::size_t i = 0;
    int water = day_.startWater;
    for (int h = 0; h < day_.last; ++h) {
      const int k = h + 1;
      double best = kInfinity;
      std::size_t chosen = 0;
      StorageStep chosenStep;
      for (std::size_t j = 0; j < alive_[k].size(); ++j) {
        bool planned[kUnits];
        const double start = Transition(h, alive_[h][i], alive_[k][j], planned);
        if (start >= kInfinity) continue;
        const StorageStep step = BestStorageStep(k, j, water);
        if (start + step.cost < best) {
          best = start + step.cost;
          chosen = j;
          chosenStep = step;
          for (int u = 0; u < kUnits; ++u) path.planned[h][u] = planned[u];
        }
      }
      i = chosen;
      path.state[k] = alive_[k][i];
      water = WaterAfter(water, chosenStep);
    }
    return path;
  }

 private:
  // The costs from hour h on as Path reads them, in single precision: it only compares them.
  void Keep(int h, const std::vector<std::vector<double>>& rest) {
    kept_[h].resize(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
      kept_[h][i].assign(rest[i].begin(), rest[i].end());
  }

  const StorageCosts& CostsOf(int k, int mask) {
    std::vector<std::pair<int, StorageCosts>>& hour = costs_[k];
    for (const auto& [m, c] : hour) {
      if (m == mask) return c;
    }
    hour.emplace_back(mask, StorageCostsOf(day_, k, mask));
    return hour.back().second;
  }

  int OverflowFrom(int water) const {
    return static_cast<int>(core::Round((day_.fullWater - water) / day_.waterPerPumpedMw));
  }

  // after[w]: the least cost of hour k and the passes after it, from water w before hour k.
  std::vector<double> AfterStorage(int k, std::size_t j, const std::vector<double>& rest) {
    const StorageCosts& c = CostsOf(k, day_.mask[alive_[k][j]]);
    const int most = static_cast<int>(c.generating.size()) - 1;
    const int full = day_.fullWater;
    std::vector<double> after(levels_, kInfinity);
    for (int w = 0; w < levels_; ++w) {
      double best = w <= most ? c.generating[w] + rest[0] : kInfinity;
      for (int n = 1; n <= day_.pumpingSets; ++n) {
        const int to = w + n * day_.waterPerSet;
        const int step = static_cast<int>(c.overflowing[n].size()) - 1;
        best = std::min(
            best, to <= full ? c.pumping[step] + rest[to]
                             : c.overflowing[n][std::clamp(OverflowFrom(w), 0, step)] + rest[full]);
      }
      after[w] = best;
    }
    // Generating g MW from any level above g, one g after the other (so that it vectorises).
    for (int g = 0; g <= most; ++g) {
      const double cost = c.cheapest[g];
      double* to = after.data() + g;
      for (int left = 1; left < levels_ - g; ++left)
        to[left] = std::min(to[left], cost + rest[left]);
    }
    return after;
  }

  StorageStep BestStorageStep(int k, std::size_t j, int w) {
    const StorageCosts& c = CostsOf(k, day_.mask[alive_[k][j]]);
    const std::vector<float>& rest = kept_[k][j];
    const int most = static_cast<int>(c.generating.size()) - 1;
    const int full = day_.fullWater;
    StorageStep best;
    for (int g = 0; g <= std::min(most, w); ++g) {
      const double cost = (g == w ? c.generating[g] : c.cheapest[g]) + rest[w - g];
      if (cost < best.cost) best = {cost, g, 0};
    }
    for (int n = 1; n <= day_.pumpingSets; ++n) {
      const int to = w + n * day_.waterPerSet;
      const int step = static_cast<int>(c.overflowing[n].size()) - 1;
      const double cost = to <= full
                              ? c.pumping[step] + rest[to]
                              : c.overflowing[n][std::clamp(OverflowFrom(w), 0, step)] + rest[full];
      if (cost < best.cost) best = {cost, 0, n};
    }
    return best;
  }

  int WaterAfter(int water, const StorageStep& step) const {
    if (step.sets == 0) return water - step.generated;
    return std::min(water + step.sets * day_.waterPerSet, day_.fullWater);
  }

  // The start-up cost of going from state s at hour h to state t at hour h+1, kInfinity when
  // the counters cannot move so; `planned` tells which plants are planned above 0.
  double Transition(int h, int s, int t, bool* planned) const {
    double cost = 0;
    for (int u = 0; u < kUnits; ++u) {
      const Unit& unit = day_.units[u];
      const int c = CounterOf(day_, s, u);
      const int next = CounterOf(day_, t, u);
      planned[u] = false;
      if (next == NextCounter(unit, c, false)) continue;
      if (next != NextCounter(unit, c, true) || !unit.MayPlan(h)) return kInfinity;
      planned[u] = true;
      cost += StartCost(day_, u, c, true);
    }
    return cost;
  }

  const Day& day_;
  int levels_;
  std::vector<std::vector<int>> alive_;                           // states at hour h
  std::vector<std::vector<std::pair<int, StorageCosts>>> costs_;  // hour k, by mask
  std::vector<std::vector<std::vector<float>>> kept_;  // [h][state][water]: from hour h on
};

// The threshold below which the exact search keeps states: the plan's score where the cells
// allow, else the highest that keeps within them.
double ExactThreshold(const Day& day, const JointBounds& through, double bound, double score) {
  const auto cells = [&](double threshold) { return ExactSearch(day, through, threshold).Cells(); };
  if (cells(score) <= kMostExactCells) return score;
  double low = bound, high = score;
  for (int i = 0; i < 30; ++i) {
    const double middle = (low + high) / 2;
    (cells(middle) <= kMostExactCells ? low : high) = middle;
  }
  return low;
}

}  // namespace

ModelPlan SearchBestPlan(const PlanProblem& problem, StateBounds* bounds,
                         const std::function<void(double share)>& progress) {
  const Day day = DayOf(problem);
  core::HourArray<double> price{};
  price.fill(kFirstPrice);
  core::HourArray<double> boundPrice = price;
  Candidate best;
  double bound = -kInfinity;
  double step = kFirstStep;
  int sinceBetter = 0;
  HourCosts cost(day.last + 1);
  StatePath lastPath;
  lastPath.cost = kInfinity;
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    for (int k = 1; k <= day.last; ++k) {
      for (int mask = 0; mask < kMasks; ++mask)
        cost[k][mask] = DispatchHour(day, k, mask, {true, price[k], false, 0}).cost;
    }
    const StatePath path = BestStates(day, cost);
    lastPath = path;
    const Reservoir reservoir = BestReservoir(day, price);
    const double value = day.hourZeroCost + path.cost - reservoir.value;
    if (value > bound + 1e-6) {
      bound = value;
      boundPrice = price;
      sinceBetter = 0;
    } else if (++sinceBetter >= kPatience) {
      step /= 2;
      sinceBetter = 0;
    }
    if (progress && iteration % kProgressEvery == 0)
      progress(kPricesShare * iteration / kIterations);
    if (iteration % kPrimalEvery == 0) {
      const Candidate c = Improve(day, path);
      if (c.score < best.score) best = c;
    }
    if (best.score - bound <= kCloseEnough * std::abs(bound) || step < kLeastStep) break;
    core::HourArray<double> direction{};
    double norm = 0;
    for (int k = 1; k <= day.last; ++k) {
      const int mask = day.mask[path.state[k]];
      direction[k] =
          DispatchHour(day, k, mask, {true, price[k], false, 0}).water - reservoir.water[k];
      norm += direction[k] * direction[k];
    }
    if (norm <= 0) break;
    const double length = step * (best.score - value) / norm;
    for (int k = 1; k <= day.last; ++k) price[k] += length * direction[k];
  }
  if (lastPath.cost < kInfinity) {
    const Candidate c = Improve(day, lastPath);
    if (c.score < best.score) best = c;
  }
  if (progress) progress(kPricesShare);
  const JointBounds through = ThroughStates(day, boundPrice);
  const double threshold = ExactThreshold(day, through, bound, best.score);
  if (threshold > bound) {
    ExactSearch exact(day, through, threshold);
    const double least = exact.Solve();
    if (least < threshold) {
      const Candidate c = Improve(day, exact.Path());
      if (c.score < best.score) best = c;
    }
    bound = std::max(bound, std::min(least, threshold));
  }
  if (progress) progress(1);
  ModelPlan plan = PlanOf(day, best);
  plan.bound = std::min(bound, best.score);
  if (bounds != nullptr) *bounds = BoundsThrough(day, through);
  return plan;
}

}  // namespace evaluation
