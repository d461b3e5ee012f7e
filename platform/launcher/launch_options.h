// The front-end options of the command line (those beginning with "--"), taken out before the
// program sees its arguments.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
  // The drives that --drive-X mapped (C: is the start directory otherwise).
  std::array<bool, kDriveCount> driveGiven{};
};

// Which options a program takes: the simulator plays a day and takes them all; a program that
// plays none (printer_setup) refuses --seed, --journal, --speaker-log and --free-space-X.
struct OptionScope {
  bool playsDay = true;
};

// args without the program path. Relative directories are taken from startDirectory, which is
// also drive C: unless --drive-c names another. nullopt with the reason in error for an
// unknown or malformed option.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                const std::filesystem::path& startDirectory,
                                                std::string& error, OptionScope scope = {});

// True for an option's name ("--seed", "--drive-c", "--mute") that the parser takes.
bool IsLaunchOptionName(std::string_view name);

// Only the options of a program that plays a day (see OptionScope).
bool DayOption(std::string_view name);

// Every folder that --drive-X mapped must exist and be writable, or the pupil would meet a
// drive that is never ready when saving. False with the reason in error (German and English).
bool CheckDriveFolders(const LaunchOptions& options, std::string& error);

// Where the day is kept: the folder of --journal; without it the user's data folder
// (DefaultJournalFolder), except for the headless front end, whose scripted runs keep their
// days only where --journal says. None for --journal=none.
std::optional<std::filesystem::path> JournalFolder(const LaunchOptions& options,
                                                   const char* xdgDataHome, const char* home);

}  // namespace platform
