// The best plan and the merit-order plan for a played day: what the day fixes, the replay through
// the core, and the bound that no rule-abiding plan beats.
#include "evaluation/best_plan.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <random>
#include <utility>
#include <vector>

#include "evaluation/best_plan_search.h"
#include "evaluation/class_evaluation.h"
#include "evaluation/plan_mip.h"
#include "evaluation/plan_model.h"
#include "evaluation/plan_problem.h"
#include "evaluation/plan_replay.h"
#include "tests/evaluation/played_days.h"

namespace {

using core::kGT;
using core::kK1;
using core::kK3;
using core::kLW;

struct PlayedCase {
  int seed;
  int lastHour;
  std::vector<std::pair<int, int>> breakdowns;  // (pass, plant)
};

const std::vector<PlayedCase>& PlayedCases() {
  static const std::vector<PlayedCase> cases = {
      {1, 24, {{9, kK1}}},
      {2, 24, {}},
      {3, 24, {{0, kGT}}},  // and K3 breaks down by chance in pass 12
      {4, 7, {{3, kK1}}},
  };
  return cases;
}

// The first pass after which the plant is out of service in the day, -1 when never.
int BreakdownPassIn(const core::DayState& day, int plant) {
  for (int k = 1; k <= core::kLastHour; ++k) {
    if (day.outOfService[k][plant]) return k - 1;
  }
  return -1;
}

TEST(ConditionsOf, TakesTheDemandRiverAndBreakdownsOfTheFile) {
  const auto played = evaluation_test::PlayDay(3, 24, {{0, kGT}});
  ASSERT_EQ(BreakdownPassIn(played.day, kGT), 0);
  ASSERT_EQ(BreakdownPassIn(played.day, kK3), 12);
  const evaluation::DayConditions conditions = evaluation::ConditionsOf(played.day);
  EXPECT_EQ(conditions.lastHour, 24);
  EXPECT_EQ(conditions.breakdownPass[kGT], 0);
  EXPECT_EQ(conditions.breakdownPass[kK3], 12);
  for (int p = core::kPS; p <= kLW; ++p) {
    if (p != kGT && p != kK3) {
      EXPECT_EQ(conditions.breakdownPass[p], -1) << p;
    }
  }
  for (int k = 0; k <= core::kLastHour; ++k) {
    EXPECT_EQ(conditions.demand[k], played.day.demand[k]) << k;
    if (k > 0) {
      EXPECT_EQ(conditions.riverOutput[k], played.day.output[k][kLW]) << k;
    }
  }
  EXPECT_EQ(evaluation::ConditionsOf(evaluation_test::PlayDay(4, 7).day).lastHour, 7);
}

// Replaying the entries that the player made gives back the played day: the recorded chance
// is reproduced, breakdowns included.
TEST(ReplayDay, ThePlayersEntriesGiveThePlayedDay) {
  for (const PlayedCase& c : PlayedCases()) {
    const auto played = evaluation_test::PlayDay(c.seed, c.lastHour, c.breakdowns);
    const evaluation::DayConditions conditions = evaluation::ConditionsOf(played.day);
    const evaluation::PlanOutcome replayed =
        evaluation::ReplayDay(conditions, [&played](const core::DayState& day) {
          return played.entries[static_cast<std::size_t>(day.hour)];
        });
    const evaluation::DayFigures expected = evaluation::RecomputeResults(played.day, c.lastHour);
    EXPECT_DOUBLE_EQ(replayed.figures.Score(), expected.Score()) << c.seed;
    for (int k = 0; k <= c.lastHour; ++k) {
      EXPECT_EQ(replayed.day.output[k], played.day.output[k]) << c.seed << " hour " << k;
      EXPECT_EQ(replayed.day.outOfService[k], played.day.outOfService[k]) << c.seed << ' ' << k;
    }
  }
}

// A plant that breaks down in a pass would skip the test while it regulates; the replay has it
// planned instead, so that it breaks down as in the file.
TEST(ReplayDay, APlantDueToBreakDownDoesNotRegulate) {
  evaluation::DayConditions conditions =
      evaluation::ConditionsOf(evaluation_test::PlayDay(2, 24).day);
  conditions.breakdownPass[kK1] = 6;
  const evaluation::PlanOutcome outcome =
      evaluation::ReplayDay(conditions, [](const core::DayState& day) {
        std::vector<evaluation::PlantEntry> entries;
        if (day.hour == 0) entries.push_back({kK1, 300});
        if (day.hour == 2) entries.push_back({kK1, std::nullopt});
        return entries;
      });
  EXPECT_FALSE(outcome.day.outOfService[6][kK1]);
  EXPECT_TRUE(outcome.day.outOfService[7][kK1]);
  EXPECT_FALSE(outcome.day.autoActive[7][kK1]);
  EXPECT_EQ(outcome.day.output[7][kK1], 0);
}

// The solver on one thread keeps to its processor time, so that what it proves does not depend
// on how busy the machine is; it is given the time it needs for these days.
evaluation::PlanOptions TestOptions() {
  evaluation::PlanOptions options;
  options.solverThreads = 1;
  options.processorTime = true;
  options.seconds = 120;
  return options;
}

struct Planned {
  double played;
  evaluation::BestPlan best;
  evaluation::PlanOutcome meritOrder;
  evaluation::DayConditions conditions;
  core::DayState file;
  evaluation::PlanProblem problem;
  evaluation::ModelPlan searched;  // the search's own plan and bound, without the solver
  evaluation::StateBounds stateBounds;
};

const std::vector<Planned>& PlannedDays() {
  static const std::vector<Planned> days = [] {
    std::vector<Planned> all;
    for (const PlayedCase& c : PlayedCases()) {
      const auto played = evaluation_test::PlayDay(c.seed, c.lastHour, c.breakdowns);
      const evaluation::DayConditions conditions = evaluation::ConditionsOf(played.day);
      const evaluation::PlanProblem problem =
          evaluation::PlanProblemOf(conditions, evaluation::MeasureRuleFigures());
      evaluation::StateBounds stateBounds;
      const evaluation::ModelPlan searched = evaluation::SearchBestPlan(problem, &stateBounds);
      all.push_back({evaluation::RecomputeResults(played.day, c.lastHour).Score(),
                     evaluation::FindBestPlan(conditions, TestOptions()),
                     evaluation::MeritOrderPlan(conditions), conditions, played.day, problem,
                     searched, stateBounds});
    }
    return all;
  }();
  return days;
}

// The plan lies within 0.05 % of the bound, and the search alone comes within 0.1 %: its exact
// part leaves only PS's share of the demand's fractions while it regulates to the solver.
TEST(FindBestPlan, BeatsThePlayerAndTheMeritOrderAndLiesNearTheBound) {
  const double within = evaluation::PlanModelAvailable() ? 0.0005 : 0.001;
  for (const Planned& d : PlannedDays()) {
    const double best = d.best.plan.figures.Score();
    const double merit = d.meritOrder.figures.Score();
    EXPECT_LE(best, d.played) << d.conditions.lastHour;
    EXPECT_LE(best, merit) << d.conditions.lastHour;
    EXPECT_LE(d.best.lowerBound, best);
    EXPECT_GE(d.best.lowerBound, d.searched.bound);
    EXPECT_GT(d.searched.bound, 0);
    EXPECT_LE(best - d.best.lowerBound, within * d.best.lowerBound)
        << "best " << best << " bound " << d.best.lowerBound;
    EXPECT_EQ(d.best.note, "");
    EXPECT_LE(d.searched.score - d.searched.bound, 0.001 * d.searched.bound)
        << "plan " << d.searched.score << " bound " << d.searched.bound;
  }
}

// Saved during hour 0 only KE's hour counts: 10 × 0.7 × 1100 + 10 × 0.3 × 1200.
TEST(FindBestPlan, ADaySavedAtHourZeroCostsKEsFirstHour) {
  const evaluation::BestPlan best =
      evaluation::FindBestPlan(evaluation::ConditionsOf(evaluation_test::PlayDay(2, 0).day));
  EXPECT_DOUBLE_EQ(best.plan.figures.Score(), 11300);
  EXPECT_DOUBLE_EQ(best.lowerBound, 11300);
  EXPECT_TRUE(best.provenOptimal);
}

// The plans are judged by the replayed day: the file's river output and breakdowns, its hours.
TEST(FindBestPlan, ThePlansLiveThroughTheDayOfTheFile) {
  for (const Planned& d : PlannedDays()) {
    const int last = d.conditions.lastHour;
    for (const evaluation::PlanOutcome* plan : {&d.best.plan, &d.meritOrder}) {
      EXPECT_DOUBLE_EQ(plan->figures.Score(),
                       evaluation::RecomputeResults(plan->day, last).Score());
      for (int k = 0; k <= last; ++k) {
        EXPECT_EQ(plan->day.output[k][kLW], d.file.output[k][kLW]) << k;
        EXPECT_EQ(plan->day.demand[k], d.file.demand[k]) << k;
        EXPECT_EQ(plan->day.outOfService[k], d.file.outOfService[k]) << k;
      }
    }
    if (last == core::kLastHour) {
      EXPECT_EQ(d.best.plan.day.hour, core::kLastHour);
      EXPECT_DOUBLE_EQ(d.best.plan.day.totalCost, d.best.plan.figures.cost);
      // As a day file it loads and gives the same score (its reals in the file's form).
      core::DayState loaded{};
      ASSERT_TRUE(core::DecodeDayState(core::EncodeDayState(d.best.plan.day), loaded));
      EXPECT_NEAR(evaluation::RecomputeResults(loaded, last).Score(), d.best.plan.figures.Score(),
                  1e-6 * d.best.plan.figures.Score());
    } else {
      EXPECT_EQ(d.best.plan.day.hour, last);
    }
  }
}

// A plan played by `player`, checked against the day's bounds: the whole day's and the bound
// of the plans through each start-up counter it passes.
template <typename Player>
void ExpectNoPlanBelowTheBounds(const Planned& d, Player& player, std::uint64_t seed) {
  std::vector<core::PlantArray<std::int16_t>> counters;
  const evaluation::PlanOutcome plan =
      evaluation::ReplayDay(d.conditions, [&player, &counters](const core::DayState& day) {
        counters.push_back(day.startUpLeft);
        return player.Entries(day);
      });
  const double score = plan.figures.Score();
  EXPECT_GE(score, d.best.lowerBound) << seed;
  EXPECT_GE(score, d.searched.bound) << seed;
  for (int h = 0; h <= d.problem.last; ++h) {
    for (int u = 0; u < evaluation::kStartingPlants; ++u) {
      const int counter = counters[static_cast<std::size_t>(h)][d.problem.units[u].plant];
      EXPECT_GE(score, d.stateBounds.through[h][u][counter] - 1e-6 * score)
          << seed << " hour " << h << " unit " << u;
    }
  }
}

// No rule-abiding plan scores below the bounds: random players' plans on the same days.
TEST(FindBestPlan, NoRandomPlanBeatsTheBound) {
  for (const Planned& d : PlannedDays()) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      evaluation_test::RandomPlayer player(seed);
      ExpectNoPlanBelowTheBounds(d, player, seed);
    }
  }
}

// Plans that differ from the best one in a few entries lie close to it, and above the bounds.
TEST(FindBestPlan, NoPlanNearTheBestBeatsTheBound) {
  for (const Planned& d : PlannedDays()) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      evaluation_test::PerturbingPlayer player(seed, d.best.plan.day);
      ExpectNoPlanBelowTheBounds(d, player, seed);
    }
  }
}

// The best plan followed, with the plants beside a regulating PS a few MW off, so that PS takes
// up other fractions of the demand: the hours that the exact search counts with the water of
// the whole MW below.
class RegulatingStoragePlayer {
 public:
  RegulatingStoragePlayer(std::uint64_t seed, const core::DayState& followed)
      : engine_(seed), followed_(followed) {}
  std::vector<evaluation::PlantEntry> Entries(const core::DayState& day) {
    const int h = day.hour;
    std::vector<evaluation::PlantEntry> entries;
    const bool storageRegulates = followed_.autoSet[h][core::kPS];
    for (int p = core::kPS; p <= core::kKE; ++p) {
      const int planned = static_cast<int>(core::Round(followed_.plan[h][p]));
      if (followed_.autoSet[h][p]) {
        entries.push_back({p, std::nullopt});
      } else if (storageRegulates && p != core::kGT && planned > day.maxPower[p] / 2 &&
                 planned < day.maxPower[p]) {
        entries.push_back({p, planned + std::uniform_int_distribution<int>(-3, 0)(engine_)});
      } else {
        entries.push_back({p, planned});
      }
    }
    return entries;
  }

 private:
  std::mt19937_64 engine_;
  const core::DayState& followed_;
};

TEST(FindBestPlan, NoPlanWithRegulatingStorageBeatsTheBound) {
  for (const Planned& d : PlannedDays()) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      RegulatingStoragePlayer player(seed, d.best.plan.day);
      ExpectNoPlanBelowTheBounds(d, player, seed);
    }
  }
}

// The programme, without a solver: the search's plan is one of its solutions at the plan's own
// score and reads back as the same plan; a plant that delivers before its start-up is over, or
// beyond its range, and an hour whose balance is broken are no solutions.
TEST(PlanMip, TheSearchsPlanIsASolutionAndRuleBreakersAreNot) {
  for (const Planned& d : PlannedDays()) {
    const evaluation::PlanProblem& problem = d.problem;
    const evaluation::ModelPlan& plan = d.searched;
    const int seed = d.conditions.lastHour;
    const evaluation::PlanMip mip = evaluation::BuildPlanMip(problem);
    const std::vector<double> x = evaluation::SolutionOfPlan(mip, problem, plan);
    EXPECT_LE(mip.Violation(x), 1e-6) << seed;
    EXPECT_NEAR(mip.ScoreOf(x), plan.score, 1e-6 * plan.score) << seed;
    const evaluation::ModelPlan back = evaluation::PlanOfSolution(mip, problem, x);
    for (int k = 1; k <= problem.last; ++k) {
      for (int p = core::kPS; p <= core::kKE; ++p) {
        EXPECT_NEAR(back.output[k][p], plan.output[k][p], 1e-9) << seed << ' ' << k << ' ' << p;
        EXPECT_EQ(back.planned[k - 1][p], plan.planned[k - 1][p]) << seed << ' ' << k << ' ' << p;
      }
    }
    // Closing the states that no plan below the search's own score passes leaves its plan.
    evaluation::PlanMip closed = mip;
    if (problem.last > 0) {
      EXPECT_GT(evaluation::CloseStatesAbove(closed, d.stateBounds, plan.score * (1 + 1e-9)), 0);
    }
    EXPECT_LE(closed.Violation(x), 1e-6) << seed;
    if (problem.last < 3) continue;
    // K3 (start-up time 3, cold at the start) cannot deliver at hour 1.
    const int k3 = core::kK3 - core::kGA;
    ASSERT_NE(mip.hours[1].output[k3], evaluation::kNoColumn);
    std::vector<double> early = x;
    early[mip.hours[1].output[k3]] = 300;
    early[mip.hours[1].surplus] += 300;
    EXPECT_GT(mip.Violation(early), 1) << seed;
    const int ke = core::kKE - core::kGA;
    std::vector<double> beyond = x;
    beyond[mip.hours[2].output[ke]] = problem.units[ke].high + 100;
    EXPECT_GT(mip.Violation(beyond), 50) << seed;
    std::vector<double> unbalanced = x;
    unbalanced[mip.hours[2].shortfall] += 10;
    EXPECT_GT(mip.Violation(unbalanced), 1) << seed;
  }
}

// The solver's bound is stated only where it lies between its relaxation's value and the
// plan's score; otherwise the search's stays, with a note.
TEST(CheckedBound, TheSolversBoundMustLieBetweenItsRelaxationAndThePlan) {
  const struct {
    double bound, lp;
    bool lpSolved;
    double expected;
    bool noted;
  } cases[] = {
      {995, 990, true, 995, false},  // agrees
      {999, 990, true, 999, false},  // up to the plan's score
      {1001, 990, true, 980, true},  // above the plan: no plan can lie below its own score
      {985, 990, true, 980, true},   // below its own relaxation
      {995, 990, false, 980, true},  // the relaxation was not solved
      {975, 970, true, 980, false},  // weaker than the search's: the search's stays
  };
  for (const auto& c : cases) {
    evaluation::MipSolution solution;
    solution.bound = c.bound;
    solution.lpValue = c.lp;
    solution.lpSolved = c.lpSolved;
    std::string note;
    EXPECT_DOUBLE_EQ(evaluation::CheckedBound(980, solution, 1000, note), c.expected) << c.bound;
    EXPECT_EQ(!note.empty(), c.noted) << c.bound << ' ' << note;
  }
}

// A solve that fails in its own process (here: out of memory at once) ends only that solve:
// the day keeps the search's plan and bound, and says why.
TEST(FindBestPlan, ASolverThatFailsLeavesTheSearchsPlanWithANote) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's build sets no memory limit on the solver";
#else
  if (!evaluation::PlanModelAvailable()) GTEST_SKIP() << "no solver in this build";
  const evaluation::DayConditions conditions =
      evaluation::ConditionsOf(evaluation_test::PlayDay(1, 24, {{9, kK1}}).day);
  evaluation::PlanOptions options;
  options.memoryBytes = 1 << 20;
  const evaluation::BestPlan best = evaluation::FindBestPlan(conditions, options);
  const evaluation::ModelPlan searched = evaluation::SearchBestPlan(
      evaluation::PlanProblemOf(conditions, evaluation::MeasureRuleFigures()));
  EXPECT_NE(best.note.find("der Plan und die Schranke sind die der Suche"), std::string::npos)
      << best.note;
  EXPECT_DOUBLE_EQ(best.lowerBound, searched.bound);
  // The search's plan as replayed: whole MW and a regulating plant move it a little.
  EXPECT_NEAR(best.plan.figures.Score(), searched.score, 1e-3 * searched.score);
#endif
}

// The threads follow the processors the process may run on, not those of the machine.
TEST(UsableProcessors, FollowsTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(evaluation::UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(evaluation::UsableProcessors(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
