// The programs' start in the web page: the page passes its URL's settings as options, drive C:
// is the directory that the page keeps in the browser's storage, LPT1 prints into the page.
#include <iostream>
#include <memory>
#include <optional>

#include "common/parse_number.h"
#include "core/day_state.h"
#include "platform/launcher/launcher.h"
#include "platform/launcher/program_run.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_text.h"
#include "platform/pc/speaker.h"
#include "platform/printout/printout_page.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_printer_sink.h"
#include "platform/web/page_storage.h"
#include "platform/web/web_front_end.h"
#include "platform/window/speaker_sound.h"

namespace platform {
namespace {

constexpr int kUsageError = 2;
// Where page.js keeps drive C:'s files while the program runs.
constexpr const char* kDriveCDirectory = "/C";
// The letters of a day file's name that the save and load dialogues take.
constexpr int kDayNameLetters = 7;

// The page's options: --seed=N, --adapter=NAME and --free-space-c=N (a fixed free space in
// place of what the browser grants); anything else is the program's own argument. False with
// the reason in error.
bool TakePageOption(std::string_view option, PcConfig& config, std::string& error) {
  const std::size_t equals = option.find('=');
  const std::string_view name = option.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
  if (name == "--seed") {
    config.seed = ParseNumber<std::uint64_t>(value);
    if (config.seed) return true;
  } else if (name == "--adapter") {
    if (const auto adapter = ParseAdapterName(value)) {
      config.adapter = *adapter;
      return true;
    }
  } else if (name == "--free-space-c") {
    if (const auto bytes = ParseNumber<std::int64_t>(value); bytes && *bytes >= -1) {
      config.freeSpace[2] = bytes;
      return true;
    }
  } else {
    error = "the page knows no setting " + std::string(option) + " (seed, adapter)";
    return false;
  }
  error = "the page's setting " + std::string(option) + " has no usable value";
  return false;
}

std::string SummaryLines(const ProgramSummary& summary) {
  std::string lines;
  for (const auto& [label, value] : summary.figures) lines += label + '\t' + value + '\n';
  return lines;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<void(Pc&, ProgramHost&)>& program) {
  const std::string_view programName = info.name;
  web::TellPageConstants({static_cast<int>(core::kDayStateBytes), kDayNameLetters, kBellHertz,
                          window::kBellMs, printout::kUnitsPerInch, printout::kPageWidth,
                          printout::kPageHeight});
  PcConfig config;
  config.drives[2] = kDriveCDirectory;
  config.startDrive = 2;
  config.programName = std::string(programName);
  std::string error;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      config.args.emplace_back(arg);
    } else if (!TakePageOption(arg, config, error)) {
      std::cerr << programName << ": " << error << '\n';
      web::TellProgramEnded(kUsageError, error, {});
      return kUsageError;
    }
  }
  auto printer = std::make_shared<web::PagePrinterSink>();
  config.printer = printer;
  web::PageHostCalls hostCalls(kDriveCDirectory);
  config.host = &hostCalls;
  web::WebFrontEnd frontEnd;
  std::string lastScreen;
  // The page keeps its own copy of the day in the browser's storage.
  web::PageDayJournal journal;
  ProgramHost host{journal, {}};
  const int exitCode = RunOnPc(
      std::move(config), frontEnd, host, program,
      [&lastScreen](EmulatedPc& pc, const ProgramExit&) { lastScreen = LastScreenText(pc); });
  printer->Finish();
  web::TellProgramEnded(exitCode, lastScreen, SummaryLines(host.summary));
  return exitCode;
}

}  // namespace platform
