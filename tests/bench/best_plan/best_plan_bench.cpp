// The best plan for one played day: the search alone, and the whole with the solver where the
// build has it; the merit-order plan for comparison.
#include <benchmark/benchmark.h>

#include "evaluation/best_plan.h"
#include "evaluation/best_plan_search.h"
#include "evaluation/plan_problem.h"
#include "tests/evaluation/played_days.h"

namespace {

evaluation::DayConditions PlayedConditions(int seed) {
  return evaluation::ConditionsOf(evaluation_test::PlayDay(seed, core::kLastHour).day);
}

// The whole search for the plan, with the solver on one thread until the plan lies within
// `gap` (relative) of its proven bound; the gap reached is a counter.
void RunBestPlan(benchmark::State& state, double gap) {
  const evaluation::DayConditions conditions = PlayedConditions(static_cast<int>(state.range(0)));
  evaluation::PlanOptions options;
  options.wantedGap = gap;
  double reached = 0;
  for (auto _ : state) {
    const evaluation::BestPlan best = evaluation::FindBestPlan(conditions, options);
    reached = (best.plan.figures.Score() - best.lowerBound) / best.lowerBound * 100;
    benchmark::DoNotOptimize(best);
  }
  state.counters["gapPercent"] = reached;
}

void BestPlan(benchmark::State& state) {
  RunBestPlan(state, 5e-4);
}
BENCHMARK(BestPlan)->Arg(1)->Arg(2)->Arg(42)->Unit(benchmark::kMillisecond)->Iterations(1);

// Until the plan is proven within 0.5 %.
void BestPlanToHalfPercent(benchmark::State& state) {
  RunBestPlan(state, 5e-3);
}
BENCHMARK(BestPlanToHalfPercent)
    ->Arg(1)
    ->Arg(2)
    ->Arg(42)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void SearchOnly(benchmark::State& state) {
  const evaluation::DayConditions conditions = PlayedConditions(static_cast<int>(state.range(0)));
  const evaluation::RuleFigures figures = evaluation::MeasureRuleFigures();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        evaluation::SearchBestPlan(evaluation::PlanProblemOf(conditions, figures)));
  }
}
BENCHMARK(SearchOnly)->Arg(1)->Arg(2)->Arg(42)->Unit(benchmark::kMillisecond);

void MeritOrder(benchmark::State& state) {
  const evaluation::DayConditions conditions = PlayedConditions(1);
  for (auto _ : state) benchmark::DoNotOptimize(evaluation::MeritOrderPlan(conditions));
}
BENCHMARK(MeritOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
