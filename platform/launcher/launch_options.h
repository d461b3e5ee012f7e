// The front-end options of the command line (those beginning with "--"), taken out before the
// program sees its arguments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/emulated_pc.h"

namespace platform {

enum class FrontEndChoice { kAutomatic, kHeadless, kTerminal, kWindow };

// What the command line asks for: a run of the program, or only its help or version.
enum class LaunchRequest { kRun, kHelp, kVersion };

struct LaunchOptions {
  LaunchRequest request = LaunchRequest::kRun;
  FrontEndChoice frontEnd = FrontEndChoice::kAutomatic;
  bool muted = false;   // --mute: the speaker is shown, not heard (the window starts muted)
  PcConfig pc;          // drives, start drive, adapter, seed, free space, the program's arguments
  std::string printer;  // --printer, by default LPT1.PRN in the start directory
  std::string printerCommand;               // --printer-command: takes the bytes instead
  std::vector<std::uint8_t> printerStatus;  // --printer-status: the status port's first readings
  std::optional<std::filesystem::path> keysFile;
  std::optional<std::filesystem::path> screensDir;
  std::optional<std::filesystem::path> speakerLog;
  // --journal: the folder where the simulator keeps its own copy of the day; an empty path for
  // --journal=none.
  std::optional<std::filesystem::path> journal;
};

// args without the program path. Relative directories are taken from startDirectory, which is
// also drive C: unless --drive-c names another. nullopt with the reason in error for an
// unknown or malformed option.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                const std::filesystem::path& startDirectory,
                                                std::string& error);

// Where the day is kept: the folder of --journal; without it the user's data folder
// (DefaultJournalFolder), except for the headless front end, whose scripted runs keep their
// days only where --journal says. None for --journal=none.
std::optional<std::filesystem::path> JournalFolder(const LaunchOptions& options,
                                                   const char* xdgDataHome, const char* home);

}  // namespace platform
