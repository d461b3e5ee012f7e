/*
 * Reads the arguments in one pass and in order: each one that begins with "--" is split at its
 * first "=", its name is looked up in a table of member functions, and the function found checks
 * the value and stores it. These functions share one LaunchOptions and one error text, and the
 * first that fails ends the parse. Rules that span several options wait until the last argument is
 * in. The mapped folders are looked at only afterwards, in CheckDriveFolders, and JournalFolder
 * likewise works on the finished options.
 */
#include "platform/launcher/launch_options.h"

#include <unistd.h>

#include <cctype>
#include <string_view>
#include <utility>

#include "common/parse_number.h"
#include "platform/launcher/day_journal.h"
#include "platform/launcher/front_end_names.h"
#include "platform/printout/printer_sinks.h"

namespace platform {

namespace {

constexpr std::string_view kDrivePrefix = "--drive-";
constexpr std::string_view kFreeSpacePrefix = "--free-space-";

// The drive of a suffix "a" to "d" (any case).
std::optional<int> DriveOfSuffix(std::string_view suffix) {
  if (suffix.size() != 1) return std::nullopt;
  // "C" becomes 'c' - 'a' = 2. The cast matters because tolower is undefined for a negative char,
  // as a byte of an umlaut can be.
  const int drive = std::tolower(static_cast<unsigned char>(suffix[0])) - 'a';
  if (drive < 0 || drive >= kDriveCount) return std::nullopt;
  return drive;
}

// Holds references to the start directory and the error text, so both must outlive it. Values are
// assigned, not collected: of two equal options the later wins, which is how RunProgram lets the
// command line override the settings files it puts in front.
class OptionParser {
 public:
  OptionParser(const std::filesystem::path& startDirectory, std::string& error, OptionScope scope)
      : startDirectory_(startDirectory), error_(error), scope_(scope) {
    // The defaults go in before any option is taken, so that --drive-c and --printer simply
    // overwrite them. Index 2 is C:.
    options_.pc.drives[2] = startDirectory;
    options_.printer = (startDirectory / "LPT1.PRN").string();
  }

  // The order of the checks decides the message: an unknown name first, then an option outside the
  // scope, then a missing value. A bare "--seed" is thus refused as the simulator's own where no
  // day is played.
  bool Take(std::string_view option) {
    const std::size_t equals = option.find('=');
    // Without "=", equals is npos and the name is the whole option. Only the first "=" splits, so
    // "--printer-command=a=b" has the value "a=b".
    const std::string_view name = option.substr(0, equals);
    if (const auto request = RequestOf(name)) {
      if (equals != std::string_view::npos)
        return Fail(option, "nimmt keinen Wert", "takes no value");
      // The parse goes on after --help, so a malformed option behind it still fails.
      options_.request = *request;
      return true;
    }
    if (name == "--mute") {
      if (equals != std::string_view::npos)
        return Fail(option, "nimmt keinen Wert", "takes no value");
      options_.muted = true;
      return true;
    }
    const Taker take = ValuedOption(name);
    if (take == nullptr) return Fail(option, "ist keine Option", "is not an option");
    if (!scope_.playsDay && DayOption(name)) {
      return Fail(option, "gilt nur für den Simulator", "belongs to the simulator only");
    }
    // "--seed=" passes here with an empty value; refusing that is left to the handler.
    if (equals == std::string_view::npos) {
      return Fail(option, "braucht einen Wert nach „=“", "needs a value after '='");
    }
    return (this->*take)(option, option.substr(equals + 1));
  }

  // Runs after the last argument because the options may come in either order: --keys before
  // --frontend=window is refused just as after it.
  bool Finish() {
    if ((options_.frontEnd == FrontEndChoice::kTerminal ||
         options_.frontEnd == FrontEndChoice::kWindow) &&
        (options_.keysFile || options_.screensDir)) {
      error_ =
          "--keys und --screens gehören zur Oberfläche headless / --keys and --screens belong to "
          "the headless front end";
      return false;
    }
    return true;
  }

  LaunchOptions& Options() { return options_; }

 private:
  using Taker = bool (OptionParser::*)(std::string_view option, std::string_view value);

  static std::optional<LaunchRequest> RequestOf(std::string_view name) {
    if (name == "--help") return LaunchRequest::kHelp;
    if (name == "--version") return LaunchRequest::kVersion;
    return std::nullopt;
  }

  // The qualified name is needed: a plain one would declare a new function in the unnamed
  // namespace, and the real one could not reach ValuedOption.
  friend bool platform::IsLaunchOptionName(std::string_view name);

  // The handler of an option that takes a value; nullptr for a name that is no option.
  static Taker ValuedOption(std::string_view name) {
    static constexpr std::pair<std::string_view, Taker> kNamed[] = {
        {"--frontend", &OptionParser::TakeFrontEnd},
        {"--seed", &OptionParser::TakeSeed},
        {"--adapter", &OptionParser::TakeAdapter},
        {"--start-drive", &OptionParser::TakeStartDrive},
        {"--printer", &OptionParser::TakePrinter},
        {"--printer-command", &OptionParser::TakePrinterCommand},
        {"--printer-status", &OptionParser::TakePrinterStatus},
        {"--keys", &OptionParser::TakeKeys},
        {"--screens", &OptionParser::TakeScreens},
        {"--speaker-log", &OptionParser::TakeSpeakerLog},
        {"--journal", &OptionParser::TakeJournal},
    };
    // Whole names are compared, so "--printer" does not catch "--printer-status".
    for (const auto& [named, take] : kNamed) {
      if (named == name) return take;
    }
    // The suffix is tested too, so "--drive-x" ends as nullptr and is reported as no option.
    if (name.starts_with(kDrivePrefix) && DriveOfSuffix(name.substr(kDrivePrefix.size()))) {
      return &OptionParser::TakeDrive;
    }
    if (name.starts_with(kFreeSpacePrefix) && DriveOfSuffix(name.substr(kFreeSpacePrefix.size()))) {
      return &OptionParser::TakeFreeSpace;
    }
    return nullptr;
  }

  // The drive of an option "--drive-X=..." or "--free-space-X=...".
  static int DriveOfOption(std::string_view option, std::string_view prefix) {
    // Dereferenced unchecked because ValuedOption chose the handler only after the same suffix
    // gave a drive. In "--free-space-c=5" the prefix has 13 characters and "=" is at 14, which
    // leaves "c", drive 2.
    return *DriveOfSuffix(option.substr(prefix.size(), option.find('=') - prefix.size()));
  }

  // Returns false so that a handler can fail in one return statement.
  bool Fail(std::string_view option, std::string_view german, std::string_view english) {
    error_ = "Option " + std::string(option) + " " + std::string(german) + " / option " +
             std::string(option) + " " + std::string(english);
    return false;
  }

  bool TakeFrontEnd(std::string_view option, std::string_view value) {
    if (value == "headless") {
      options_.frontEnd = FrontEndChoice::kHeadless;
#ifdef KV_WITH_TERMINAL
    } else if (value == "terminal") {
      options_.frontEnd = FrontEndChoice::kTerminal;
#endif
#ifdef KV_WITH_WINDOW
    } else if (value == "window") {
      options_.frontEnd = FrontEndChoice::kWindow;
#endif
    } else {
      // The name of a front end that was not built in lands here too, since its branch is compiled
      // out.
      return Fail(option, "nennt keine Oberfläche dieses Programms (" KV_FRONT_END_NAMES ")",
                  "names no front end of this build (" KV_FRONT_END_NAMES ")");
    }
    return true;
  }

  bool TakeSeed(std::string_view option, std::string_view value) {
    options_.pc.seed = ParseNumber<std::uint64_t>(value);
    // Tests whether a number was parsed, not its value, so a seed of 0 counts.
    return options_.pc.seed ? true
                            : Fail(option, "braucht eine ganze Zahl", "needs a whole number");
  }

  bool TakeAdapter(std::string_view option, std::string_view value) {
    const auto adapter = ParseAdapterName(value);
    if (!adapter) return Fail(option, "nennt keine Grafikkarte", "names no adapter");
    options_.pc.adapter = *adapter;
    return true;
  }

  bool TakeStartDrive(std::string_view option, std::string_view value) {
    if (value.size() != 1 || !std::isalpha(static_cast<unsigned char>(value[0]))) {
      return Fail(option, "braucht einen Laufwerksbuchstaben", "needs a drive letter");
    }
    // Any letter passes, mapped or not: "e" gives 4.
    options_.pc.startDrive =
        static_cast<DriveNumber>(std::toupper(static_cast<unsigned char>(value[0])) - 'A');
    return true;
  }

  bool TakeDrive(std::string_view option, std::string_view value) {
    if (value.empty()) return Fail(option, "braucht einen Ordner", "needs a directory");
    const int drive = DriveOfOption(option, kDrivePrefix);
    // An absolute value replaces the start directory in this join; a relative one is appended.
    options_.pc.drives[static_cast<std::size_t>(drive)] = startDirectory_ / value;
    options_.driveGiven[static_cast<std::size_t>(drive)] = true;
    return true;
  }

  bool TakeFreeSpace(std::string_view option, std::string_view value) {
    const int drive = DriveOfOption(option, kFreeSpacePrefix);
    const auto bytes = ParseNumber<std::int64_t>(value);
    if (!bytes || *bytes < -1) {
      return Fail(option, "braucht eine Zahl von Bytes (oder -1)",
                  "needs a number of bytes (or -1)");
    }
    options_.pc.freeSpace[static_cast<std::size_t>(drive)] = bytes;
    return true;
  }

  bool TakePrinterCommand(std::string_view option, std::string_view value) {
    if (value.empty()) return Fail(option, "braucht einen Befehl", "needs a command");
    options_.printerCommand = value;
    return true;
  }

  bool TakePrinterStatus(std::string_view, std::string_view value) {
    // The list parser gets error_ for its reason, so Fail is not called.
    auto statuses = printout::ParsePrinterStatusList(value, error_);
    if (!statuses) return false;
    options_.printerStatus = std::move(*statuses);
    return true;
  }

  bool TakePrinter(std::string_view option, std::string_view value) {
    return TakePath(option, value, options_.printer);
  }
  bool TakeKeys(std::string_view option, std::string_view value) {
    return TakePath(option, value, options_.keysFile);
  }
  bool TakeScreens(std::string_view option, std::string_view value) {
    return TakePath(option, value, options_.screensDir);
  }
  bool TakeSpeakerLog(std::string_view option, std::string_view value) {
    return TakePath(option, value, options_.speakerLog);
  }

  bool TakeJournal(std::string_view option, std::string_view value) {
    if (value == "none") {
      // A set but empty path means no journal, while an unset one lets JournalFolder pick the
      // default. TakePath refuses an empty value, so only "none" leads here; a folder of that name
      // can be given as "./none".
      options_.journal = std::filesystem::path();
      return true;
    }
    return TakePath(option, value, options_.journal);
  }

  // Target is a string for the printer and an optional path for the others; the joined string can
  // be assigned to both.
  template <typename Target>
  bool TakePath(std::string_view option, std::string_view value, Target& target) {
    if (value.empty()) {
      return Fail(option, "braucht einen Datei- oder Ordnernamen",
                  "needs a file or directory name");
    }
    target = (startDirectory_ / value).string();
    return true;
  }

  const std::filesystem::path& startDirectory_;
  std::string& error_;
  OptionScope scope_;
  LaunchOptions options_;
};

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                const std::filesystem::path& startDirectory,
                                                std::string& error, OptionScope scope) {
  OptionParser parser(startDirectory, error, scope);
  for (const std::string& arg : args) {
    // An argument with a single "-" is the program's; "--" alone is refused as no option.
    if (!arg.starts_with("--")) {
      parser.Options().pc.args.push_back(arg);
    } else if (!parser.Take(arg)) {
      return std::nullopt;
    }
  }
  if (!parser.Finish()) return std::nullopt;
  return std::move(parser.Options());
}

// Expects the name without "=": "--seed=5" is false. An option without a value must be added here
// by hand, one with a value only to the table.
bool IsLaunchOptionName(std::string_view name) {
  return name == "--help" || name == "--version" || name == "--mute" ||
         OptionParser::ValuedOption(name) != nullptr;
}

bool DayOption(std::string_view name) {
  // The prefix alone would also match "--free-space-z", but Take asks only after ValuedOption has
  // accepted the name.
  return name == "--seed" || name == "--journal" || name == "--speaker-log" ||
         name.starts_with(kFreeSpacePrefix);
}

bool CheckDriveFolders(const LaunchOptions& options, std::string& error) {
  for (std::size_t drive = 0; drive < options.driveGiven.size(); ++drive) {
    // The default C: is not checked, as driveGiven is set by --drive-X alone.
    if (!options.driveGiven[drive] || !options.pc.drives[drive]) continue;
    const std::filesystem::path& folder = *options.pc.drives[drive];
    const std::string letter(1, static_cast<char>('A' + drive));
    std::error_code code;
    // With an error code the call returns false instead of throwing when the folder cannot be
    // examined.
    if (!std::filesystem::is_directory(folder, code)) {
      error = "Laufwerk " + letter + ": der Ordner " + folder.string() +
              " existiert nicht / drive " + letter + ": the folder " + folder.string() +
              " does not exist";
      return false;
    }
    // Creating a file in a folder takes both the right to write and the right to search it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      error = "Laufwerk " + letter + ": in den Ordner " + folder.string() +
              " kann nicht geschrieben werden / drive " + letter + ": the folder " +
              folder.string() + " cannot be written";
      return false;
    }
  }
  return true;
}

std::optional<std::filesystem::path> JournalFolder(const LaunchOptions& options,
                                                   const char* xdgDataHome, const char* home) {
  // Comes before the front end is asked, so that a headless run with --journal=FOLDER does keep
  // its days.
  if (options.journal) {
    if (options.journal->empty()) return std::nullopt;
    return options.journal;
  }
  if (options.frontEnd == FrontEndChoice::kHeadless) return std::nullopt;
  return DefaultJournalFolder(xdgDataHome, home);
}

}  // namespace platform
