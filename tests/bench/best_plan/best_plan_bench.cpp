// The best plan for one played day: the search alone, and the whole with the solver where the
// build has it; the merit-order plan for comparison.
#include <benchmark/benchmark.h>

#include "evaluation/best_plan.h"
#include "evaluation/best_plan_search.h"
#include "tests/evaluation/played_days.h"

namespace {

evaluation::DayConditions PlayedConditions(int seed) {
  return evaluation::ConditionsOf(evaluation_test::PlayDay(seed, core::kLastHour).day);
}

void BestPlan(benchmark::State& state) {
  const evaluation::DayConditions conditions = PlayedConditions(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(evaluation::FindBestPlan(conditions));
}
BENCHMARK(BestPlan)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void SearchOnly(benchmark::State& state) {
  const evaluation::DayConditions conditions = PlayedConditions(static_cast<int>(state.range(0)));
  const evaluation::RuleFigures figures = evaluation::MeasureRuleFigures();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        evaluation::SearchBestPlan(evaluation::PlanProblemOf(conditions, figures)));
  }
}
BENCHMARK(SearchOnly)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void MeritOrder(benchmark::State& state) {
  const evaluation::DayConditions conditions = PlayedConditions(1);
  for (auto _ : state) benchmark::DoNotOptimize(evaluation::MeritOrderPlan(conditions));
}
BENCHMARK(MeritOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
