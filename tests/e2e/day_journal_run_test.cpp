// Whole runs of the simulator with the journal: the day so far and the finished day are kept
// outside the emulated drives, whatever the player does at the end.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/day_state.h"
#include "platform/host/host_files.h"
#include "platform/launcher/launcher.h"
#include "tests/temp_dir.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kvtest::TempDir;

// The monitor question (colour) and the introduction, at the start of every run.
constexpr std::string_view kStart = "f m ";

std::string Hours(int count) {
  std::string keys;
  for (int h = 0; h < count; ++h) keys += "w ";
  return keys;
}

// A run of the simulator program, headless, drive C on drive.
struct SimulatorRun {
  SimulatorRun(const TempDir& work, const fs::path& drive, std::string_view keys,
               std::vector<std::string> extra = {}) {
    static int number = 0;
    const fs::path keyFile = work.Path() / ("run" + std::to_string(++number) + ".keys");
    std::ofstream(keyFile) << keys;
    fs::create_directories(drive);
    std::vector<std::string> args = {"simulator",
                                     "--frontend=headless",
                                     "--keys=" + keyFile.string(),
                                     "--seed=11",
                                     "--drive-c=" + drive.string(),
                                     "--free-space-c=200000",
                                     "--printer=" + (work.Path() / "LPT1.PRN").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    exitCode = platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                                    platform::ProgramInfo{"simulator", "", ""},
                                    [](platform::Pc& pc, platform::ProgramHost& host) {
                                      ui::ProgramContext context(pc, host.journal);
                                      ui::RunDay(context);
                                    });
  }

  int exitCode = -1;
};

std::vector<std::string> Names(const fs::path& folder) {
  return platform::ListHostDirectory(folder).fileNames;
}

const std::regex kJournalName(
    "[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(-[0-9]+)?_[A-Za-z0-9-]+_[A-Za-z0-9-]+"
    "\\.KV2");

// The one day file of a journal folder, decoded.
struct KeptDay {
  std::vector<std::uint8_t> bytes;
  core::DayState day{};
};

std::optional<KeptDay> OnlyDayIn(const fs::path& folder) {
  const std::vector<std::string> names = Names(folder);
  EXPECT_EQ(names.size(), 1u) << folder;
  if (names.size() != 1) return std::nullopt;
  // Named after the start of the run, the login and the machine:
  // "2026-12-31_10-19-13_anna_pc12.KV2".
  EXPECT_TRUE(std::regex_match(names[0], kJournalName)) << names[0];
  KeptDay kept;
  kept.bytes = platform::ReadHostFile(folder / names[0]).bytes;
  EXPECT_TRUE(core::DecodeDayState(kept.bytes, kept.day)) << names[0];
  return kept;
}

TEST(DayJournalRun, CtrlCInHourFiveLeavesTheDaySoFarAndNothingOnTheDrive) {
  TempDir work;
  const SimulatorRun run(work, work.Path() / "drive", std::string(kStart) + Hours(5) + "<Ctrl-C>",
                         {"--journal=" + (work.Path() / "journal").string()});
  ASSERT_EQ(run.exitCode, 0);
  const auto kept = OnlyDayIn(work.Path() / "journal");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->day.hour, 5);
  EXPECT_GT(kept->day.totalOutput[5], 0);
  EXPECT_EQ(kept->day.totalOutput[6], 0) << "hour 5 was not played";
  EXPECT_EQ(kept->day.totalCost, 0) << "no results before the end of the day";
  EXPECT_TRUE(Names(work.Path() / "drive").empty());
}

// The copy is the day that a save at that moment writes, but for the last key read, which is
// the S of the save command there.
TEST(DayJournalRun, TheDaySoFarIsTheDayThatASaveWritesThen) {
  TempDir work;
  const SimulatorRun run(work, work.Path() / "drive",
                         std::string(kStart) + Hours(5) + "s <Enter> HALB <Enter> <Ctrl-C>",
                         {"--journal=" + (work.Path() / "journal").string()});
  ASSERT_EQ(run.exitCode, 0);
  const auto kept = OnlyDayIn(work.Path() / "journal");
  ASSERT_TRUE(kept);
  core::DayState saved;
  ASSERT_TRUE(core::DecodeDayState(platform::ReadHostFile(work.Path() / "drive" / "HALB.KV2").bytes,
                                   saved));
  EXPECT_EQ(saved.lastKey, 'S');
  saved.lastKey = kept->day.lastKey;
  EXPECT_TRUE(saved == kept->day);
}

TEST(DayJournalRun, EscAtTheFinalSaveLeavesTheFinishedDayWithItsResults) {
  TempDir work;
  const std::string day = std::string(kStart) + Hours(25) + "<Enter> ";
  const SimulatorRun cancelled(work, work.Path() / "cancelled", day + "<Esc>",
                               {"--journal=" + (work.Path() / "journal").string()});
  ASSERT_EQ(cancelled.exitCode, 0);
  EXPECT_TRUE(Names(work.Path() / "cancelled").empty());
  const auto kept = OnlyDayIn(work.Path() / "journal");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->day.hour, 24);
  EXPECT_GT(kept->day.totalCost, 0);
  EXPECT_GT(kept->day.totalDemand, 0);

  // The same day saved by the player: the same bytes.
  const SimulatorRun saved(work, work.Path() / "saved", day + "TAG <Enter>", {"--journal=none"});
  ASSERT_EQ(saved.exitCode, 0);
  EXPECT_EQ(kept->bytes, platform::ReadHostFile(work.Path() / "saved" / "TAG.KV2").bytes);
}

// Scripted headless runs keep their days only where --journal says, not in the user's folder.
TEST(DayJournalRun, AHeadlessRunWithoutTheOptionKeepsNothing) {
  TempDir work;
  const fs::path home = work.Path() / "home";
  fs::create_directories(home);
  const std::string oldHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  const char* oldData = ::getenv("XDG_DATA_HOME");
  const std::optional<std::string> savedData =
      oldData ? std::optional<std::string>(oldData) : std::nullopt;
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  const SimulatorRun run(work, work.Path() / "drive", std::string(kStart) + Hours(3) + "<Ctrl-C>");
  ::setenv("HOME", oldHome.c_str(), 1);
  if (savedData) ::setenv("XDG_DATA_HOME", savedData->c_str(), 1);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Names(home).empty());
  EXPECT_FALSE(fs::exists(home / ".local"));
}

// Simulators started at the same moment with one journal folder: each keeps its day in a file
// of its own.
TEST(DayJournalRun, TwentyRunsStartedAtOnceKeepTwentyDays) {
  TempDir work;
  constexpr int kRuns = 20;
  const fs::path journal = work.Path() / "journal";
  const fs::path keys = work.Path() / "two-hours.keys";
  std::ofstream(keys) << kStart << Hours(2) << "<Ctrl-C>";
  const std::string simulator = std::string(KV_BINARY_DIR) + "/simulator";
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    const fs::path drive = work.Path() / ("drive" + std::to_string(i));
    fs::create_directories(drive);
    std::vector<std::string> args = {simulator,
                                     "--frontend=headless",
                                     "--keys=" + keys.string(),
                                     "--seed=" + std::to_string(i + 1),
                                     "--drive-c=" + drive.string(),
                                     "--journal=" + journal.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, simulator.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    runs.push_back(pid);
  }
  for (const pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const std::vector<std::string> names = Names(journal);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kRuns));
  std::set<std::vector<std::uint8_t>> days;  // each seed's day differs from the others
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(name, kJournalName)) << name;
    const std::vector<std::uint8_t> bytes = platform::ReadHostFile(journal / name).bytes;
    core::DayState day{};
    ASSERT_TRUE(core::DecodeDayState(bytes, day)) << name;
    EXPECT_EQ(day.hour, 2) << name;
    days.insert(bytes);
  }
  EXPECT_EQ(days.size(), static_cast<std::size_t>(kRuns));
}

}  // namespace
