// The hard copy and the screen dumps as a scripted session makes them, in one process: the
// simulator on the headless front end with the printer of a run (the raw LPT1 file and the
// pictures of each printout next to it). The hard copy is timed as a whole run up to the demand
// chart with and without Alt-H, and its pictures on their own; the day without its screens and
// with them, written over those of the run before or into a new directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/headless_front_end.h"
#include "platform/headless/key_script.h"
#include "platform/pc/emulated_pc.h"
#include "platform/printout/printer_sinks.h"
#include "platform/printout/printout_cutter.h"
#include "tests/bench/scripted_day.h"

namespace {

namespace fs = std::filesystem;

// Monitor question, introduction, twelve hours, the demand chart, back to the menu.
constexpr char kChart[] = "f m w w w w w w w w w w w w g m <Ctrl-C>";
constexpr char kChartHardCopy[] = "f m w w w w w w w w w w w w g <Alt-H> m <Ctrl-C>";

class WorkDir {
 public:
  WorkDir() {
    std::string pattern = (fs::temp_directory_path() / "kv_hard_copy_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    // 9 needles, ESC @, ESC 3 24, ESC L: the configuration of the printer set-up's example.
    std::ofstream(path_ / "drucker.kfg", std::ios::binary) << "\x09\x40\x33\x18\x4c\xff";
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& Path() const { return path_; }
  // What an earlier run printed: the raw file and its pictures.
  void RemovePrintouts() const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path_, ignored)) {
      if (entry.path().filename().string().starts_with("LPT1")) fs::remove(entry.path(), ignored);
    }
  }

 private:
  fs::path path_;
};

std::vector<platform::ScriptedKey> Keys(const std::string& script) {
  std::string error;
  return platform::ParseKeyScript(script, error).value_or(std::vector<platform::ScriptedKey>{});
}

// One run of the simulator as the launcher starts it headless: drive C: and LPT1 in dir.
int Play(const std::vector<platform::ScriptedKey>& keys, const fs::path& dir,
         const fs::path& screens) {
  platform::HeadlessFrontEnd frontEnd(keys, {screens, false});
  platform::PcConfig config;
  config.seed = 7;
  config.drives[2] = dir;
  std::string error;
  config.printer = platform::printout::MakeRecordedPrinterSink(dir / "LPT1.PRN", "", {}, error);
  return bench::RunSimulator(frontEnd, std::move(config));
}

// Screens: none, written over those of the run before (as a script run again does), or into a
// new directory.
enum class Screens { kNone, kWrittenOver, kNewDirectory };

void RunScript(benchmark::State& state, const std::string& script, Screens screens) {
  const WorkDir dir;
  const std::vector<platform::ScriptedKey> keys = Keys(script);
  const fs::path screenDir = screens == Screens::kNone ? fs::path() : dir.Path() / "screens";
  for (auto _ : state) {
    state.PauseTiming();
    dir.RemovePrintouts();
    std::error_code ignored;
    if (screens == Screens::kNewDirectory) fs::remove_all(screenDir, ignored);
    state.ResumeTiming();
    if (Play(keys, dir.Path(), screenDir) != 0) state.SkipWithError("the run did not end with 0");
  }
}

void BM_ChartShown(benchmark::State& state) {
  RunScript(state, kChart, Screens::kNone);
}
BENCHMARK(BM_ChartShown)->Unit(benchmark::kMillisecond);

// The difference to BM_ChartShown is one hard copy: the LPT1 stream, the PNG and the PDF.
void BM_ChartHardCopy(benchmark::State& state) {
  RunScript(state, kChartHardCopy, Screens::kNone);
}
BENCHMARK(BM_ChartHardCopy)->Unit(benchmark::kMillisecond);

void BM_DayWithoutScreens(benchmark::State& state) {
  RunScript(state, bench::DayKeys(), Screens::kNone);
}
BENCHMARK(BM_DayWithoutScreens)->Unit(benchmark::kMillisecond);

void BM_DayWithScreens(benchmark::State& state) {
  RunScript(state, bench::DayKeys(), Screens::kWrittenOver);
}
BENCHMARK(BM_DayWithScreens)->Unit(benchmark::kMillisecond);

void BM_DayWithScreensInANewDirectory(benchmark::State& state) {
  RunScript(state, bench::DayKeys(), Screens::kNewDirectory);
}
BENCHMARK(BM_DayWithScreensInANewDirectory)->Unit(benchmark::kMillisecond);

// The page of the demand chart's hard copy, laid out from the stream that Alt-H sends.
platform::printout::PrintoutPage ChartPage() {
  const WorkDir dir;
  Play(Keys(kChartHardCopy), dir.Path(), {});
  std::ifstream in(dir.Path() / "LPT1.PRN", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  platform::printout::PrintoutPage page;
  platform::printout::PrintoutCutter cutter(
      [&page](const platform::printout::PrintoutPage& laidOut) { page = laidOut; });
  cutter.Take(bytes);
  cutter.Finish();
  return page;
}

void BM_PrintoutPng(benchmark::State& state) {
  const platform::printout::PrintoutPage page = ChartPage();
  const WorkDir dir;
  for (auto _ : state) {
    if (!platform::printout::WritePrintoutPng(page, dir.Path() / "page.png")) {
      state.SkipWithError("no picture");
    }
  }
}
BENCHMARK(BM_PrintoutPng)->Unit(benchmark::kMillisecond);

void BM_PrintoutPdf(benchmark::State& state) {
  const platform::printout::PrintoutPage page = ChartPage();
  const WorkDir dir;
  for (auto _ : state) {
    if (!platform::printout::WritePrintoutPdf(page, dir.Path() / "page.pdf", "page.pdf")) {
      state.SkipWithError("no picture");
    }
  }
}
BENCHMARK(BM_PrintoutPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
