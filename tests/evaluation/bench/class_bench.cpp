// A class of 30 days, each of its own conditions, evaluated as the program does it: the files
// read, a best plan and a merit-order plan for each, the table, the CSV file and the PDF.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>

#include "core/day_rules.h"
#include "evaluation/class_evaluation.h"
#include "evaluation/console_report.h"
#include "evaluation/csv_report.h"
#include "evaluation/evaluation_program.h"
#include "evaluation/pdf_report.h"
#include "tests/core/core_test_support.h"
#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kDays = 30;

class LinearCongruential final : public core::RandomSource {
 public:
  explicit LinearCongruential(std::uint32_t seed) : state_(seed) {}
  double Next() override {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ / 4294967296.0;
  }

 private:
  std::uint32_t state_;
};

// A student's day: K1 and GA started at the beginning, GA regulating, PS later, each student
// with other values and another day.
core::DayState StudentDay(int student) {
  LinearCongruential random(1000u + static_cast<std::uint32_t>(student));
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  core_test::EnterValue(day, core::kK1, 200 + 10 * student);
  core_test::EnterValue(day, core::kGA, 300);
  for (day.hour = 0;; ++day.hour) {
    if (day.hour == 2) core_test::EnterAuto(day, core::kGA);
    if (day.hour == 6 + student % 5) core_test::EnterValue(day, core::kK3, 400);
    if (day.hour == 7) core_test::EnterValue(day, core::kPS, 200 + 5 * student);
    core::RunHourPass(day, random, sound);
    if (day.hour == core::kLastHour) break;
  }
  core::ComputeDayResults(day);
  return day;
}

struct ClassFolder {
  ClassFolder() {
    for (int s = 0; s < kDays; ++s) {
      std::string name = "S";
      name += static_cast<char>('A' + s % 26);
      name += static_cast<char>('A' + s / 26);
      days.WriteFile(name + ".KV2", evaltest::ImageText(StudentDay(s)));
    }
  }
  kvtest::TempDir days;
  kvtest::TempDir reports;
};

// The program itself, with the threads of this machine.
void ClassOf30Days(benchmark::State& state) {
  ClassFolder folder;
  const std::vector<std::string> args = {folder.days.Path().string(),
                                         "--csv=" + (folder.reports.Path() / "k.csv").string(),
                                         "--pdf=" + (folder.reports.Path() / "k.pdf").string()};
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    benchmark::DoNotOptimize(evaluation::RunEvaluation(args, out, err, false));
  }
  state.counters["threads"] = evaluation::UsableProcessors();
}
BENCHMARK(ClassOf30Days)->Unit(benchmark::kSecond)->Iterations(1);

// 30 copies of one student's day: one best plan, its solver on the threads of this machine.
void ThirtyCopiesOfOneDay(benchmark::State& state) {
  kvtest::TempDir days;
  const std::string image = evaltest::ImageText(StudentDay(0));
  for (int s = 0; s < kDays; ++s) {
    std::string name = "C";
    name += static_cast<char>('A' + s % 26);
    name += static_cast<char>('A' + s / 26);
    days.WriteFile(name + ".KV2", image);
  }
  const std::vector<std::string> args = {days.Path().string()};
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    benchmark::DoNotOptimize(evaluation::RunEvaluation(args, out, err, false));
  }
  state.counters["threads"] = evaluation::UsableProcessors();
}
BENCHMARK(ThirtyCopiesOfOneDay)->Unit(benchmark::kSecond)->Iterations(1);

// The same on one thread: the plans searched one after the other.
void ClassOf30DaysOnOneThread(benchmark::State& state) {
  ClassFolder folder;
  for (auto _ : state) {
    std::vector<std::string> notes;
    const evaluation::ClassEvaluation result =
        evaluation::EvaluateClass(evaluation::ListDayFiles({folder.days.Path()}, notes), {}, 1);
    benchmark::DoNotOptimize(evaluation::ConsoleReport(result));
    benchmark::DoNotOptimize(evaluation::CsvReport(result, evaluation::CsvFormat::kGerman));
    benchmark::DoNotOptimize(evaluation::PdfReport(result));
    state.counters["plans"] = static_cast<double>(result.references.size());
  }
}
BENCHMARK(ClassOf30DaysOnOneThread)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
