#include "platform/launcher/launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/headless/headless_front_end.h"
#include "platform/launcher/day_journal.h"
#include "platform/launcher/launch_options.h"
#include "platform/launcher/program_run.h"
#include "platform/launcher/settings_file.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_text.h"
#include "platform/pc/speaker.h"
#include "platform/printout/printer_sinks.h"
#ifdef KV_WITH_TERMINAL
#include "platform/terminal/terminal_front_end.h"
#endif
#ifdef KV_WITH_WINDOW
#include "platform/window/window_front_end.h"
#endif

namespace platform {
namespace {

constexpr int kUsageError = 2;
// Exit codes above this are 128 and the number of the signal that ended the program.
constexpr int kEndedBySignal = 128;

// The headless front end with its keys from --keys=FILE or from standard input.
std::unique_ptr<FrontEnd> MakeHeadless(const LaunchOptions& options, std::string& error) {
  const ScreenRecording screens{options.screensDir.value_or(std::filesystem::path())};
  if (!options.keysFile) return std::make_unique<HeadlessFrontEnd>(std::cin, screens);
  auto keys = ReadKeyScriptFile(*options.keysFile, error);
  if (!keys) return nullptr;
  return std::make_unique<HeadlessFrontEnd>(std::move(*keys), screens);
}

// The simulator's own copy of the day, named after the time this run starts, the login and
// the machine.
std::unique_ptr<FolderDayJournal> MakeJournal(const LaunchOptions& options) {
  const auto folder = JournalFolder(options, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folder) return nullptr;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return std::make_unique<FolderDayJournal>(
      *folder, JournalRunName(local, CurrentLogin(), CurrentHostName()));
}

std::unique_ptr<FrontEnd> MakeFrontEnd(const LaunchOptions& options,
                                       [[maybe_unused]] std::string_view help, std::string& error) {
  switch (options.frontEnd) {
    case FrontEndChoice::kHeadless:
      return MakeHeadless(options, error);
#ifdef KV_WITH_TERMINAL
    case FrontEndChoice::kTerminal:
      return MakeTerminalFrontEnd(options.muted, error, help);
#endif
#ifdef KV_WITH_WINDOW
    case FrontEndChoice::kWindow:
      return MakeWindowFrontEnd(options.muted, error, help);
#endif
    default:
      break;
  }
#ifdef KV_WITH_TERMINAL
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
    return MakeTerminalFrontEnd(options.muted, error, help);
#endif
  error =
      "Standardein- und -ausgabe sind kein Terminal: --frontend=window für ein Fenster, oder "
      "--frontend=headless mit den Tasten in --keys=DATEI oder auf der Standardeingabe / "
      "standard input and output are not a terminal: --frontend=window for a window, or "
      "--frontend=headless with the keys in --keys=FILE or on standard input (for example: " +
      options.pc.programName + " --frontend=headless --keys=keys.txt)";
  return nullptr;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<void(Pc&, ProgramHost&)>& program) {
  const std::string name(info.name);
  std::string error;
  const std::filesystem::path start = std::filesystem::current_path();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A school's settings come first, so that the command line has the last word.
  if (info.playsDay) {
    const auto settings = ReadSettingsFiles(
        SettingsFiles(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), start, error);
    if (!settings) {
      std::cerr << name << ": " << error << '\n';
      return kUsageError;
    }
    args.insert(args.begin(), settings->begin(), settings->end());
  }
  std::optional<LaunchOptions> options =
      ParseLaunchOptions(args, start, error, OptionScope{info.playsDay});
  if (!options) {
    std::cerr << name << ": " << error << '\n' << name << " --help: Optionen / options\n";
    return kUsageError;
  }
  if (options->request == LaunchRequest::kRun && !CheckDriveFolders(*options, error)) {
    std::cerr << name << ": " << error << '\n';
    return kUsageError;
  }
  if (options->request != LaunchRequest::kRun) {
    std::cout << (options->request == LaunchRequest::kHelp ? UsageText(info) : VersionText(info))
              << std::flush;
    return 0;
  }
  options->pc.programName = name;
  std::unique_ptr<PrinterSink> printer = printout::MakeRecordedPrinterSink(
      options->printer, options->printerCommand, options->printerStatus, error);
  std::unique_ptr<FrontEnd> frontEnd = printer ? MakeFrontEnd(*options, info.help, error) : nullptr;
  if (!frontEnd) {
    std::cerr << name << ": " << error << '\n';
    return kUsageError;
  }
  PrinterSink& printerSink = *printer;
  options->pc.printer = std::move(printer);
  const std::unique_ptr<FolderDayJournal> journal = MakeJournal(*options);
  NoDayJournal noJournal;
  // A PC leaves the last text screen standing when a program ends; a terminal or a window does
  // not, and the headless front end has none, so what the program left on it is written to
  // standard output once the front end is closed.
  std::string lastScreen;
  std::string closingText;
  ProgramHost host{journal ? static_cast<DayJournal&>(*journal) : noJournal, {}};
  const auto ended = [&](EmulatedPc& pc, const ProgramExit& end) {
    const int exitCode = end.exitCode;
    // Ended by a signal: the printer's command is not waited for.
    if (exitCode > kEndedBySignal) printerSink.Abandon();
    if (options->speakerLog && !WriteSpeakerLog(*options->speakerLog, pc.SpeakerTimeline())) {
      std::cerr << name << ": Tonprotokoll " << options->speakerLog->string()
                << " nicht schreibbar / cannot write the speaker log "
                << options->speakerLog->string() << '\n';
    }
    if (exitCode == 0 && !end.byFrontEnd) lastScreen = LastScreenText(pc);
    if (exitCode == 0 && host.summary.closingText) closingText = host.summary.closingText();
  };
  const int exitCode = RunOnPc(std::move(options->pc), *frontEnd, host, program, ended);
  if (!closingText.empty() && frontEnd->ShowClosingText(closingText)) closingText.clear();
  frontEnd.reset();
  if (!lastScreen.empty() && !closingText.empty()) lastScreen += '\n';
  std::cout << lastScreen << closingText << std::flush;
  if (journal && !journal->Failure().empty())
    std::cerr << name << ": " << journal->Failure() << '\n';
  return exitCode;
}

}  // namespace platform
