// The plan model's solutions and the solver that finds them: COIN-OR CBC where the build has
// it, each solve in a child process of its own, so that solves run side by side, and a solver
// that fails (an assertion, its time or memory limit) ends only its own solve.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/day_state.h"

namespace evaluation {

struct PlanMip;

// A plan, hour by hour, as the search or the solver chose it.
struct ModelPlan {
  bool solved = false;  // a plan was found
  double score = 0;     // the model's score of the plan
  double bound = 0;     // no plan scores below this
  // The planned output of each plant at hour k, 0..lastHour (PS negative while pumping).
  core::HourPlantArray<double> output{};
  // Whether the plant is planned above 0 at hour k (for PS: it generates or pumps in pass k).
  core::HourPlantArray<bool> planned{};
  core::HourArray<int> pumpingSets{};  // PS's pumping sets in pass k
  core::HourArray<double> level{};     // PS's reservoir at hour k
};

struct SolveLimits {
  double seconds = 20;  // of one solve, by the clock
  // The seconds count the solver's processor time instead (on one thread only), so that what
  // it proves does not depend on how busy the machine is.
  bool processorTime = false;
  std::size_t memoryBytes = std::size_t{2} << 30;  // address space of the solving process
  double wantedGap = 5e-4;                         // relative: the solver stops this near its bound
  bool presolve = true;
  int threads = 1;  // of the solver within the solve
  // Called now and then while the solver works, with the share of its time used (0..1).
  std::function<void(double share)> progress;
};

struct MipSolution {
  bool finished = false;  // the solver ran to its end (or its gap) within the limits
  bool failed = false;    // the solving process ended without an answer
  std::string failure;    // why, in German, when failed
  std::vector<double> x;  // the best solution below the cutoff; empty when none
  double score = 0;       // its objective plus the fixed cost
  double bound = 0;       // the solver's bound (with the fixed cost); the cutoff when it
                          // proved that no solution lies below it
  double lpValue = 0;     // the relaxation's own optimum, with the fixed cost
  bool lpSolved = false;
};

// False when the build holds no solver; SolvePlanMip then fails at once.
bool PlanModelAvailable();

// Solutions scoring below `cutoff` only.
MipSolution SolvePlanMip(const PlanMip& mip, double cutoff, const SolveLimits& limits);

}  // namespace evaluation
