/*
 * Feeds argument lists to ParseLaunchOptions and checks the settings it returns, or the error text
 * it leaves when it returns none. Parsed options then go to JournalFolder, which decides where the
 * day is kept, or to CheckDriveFolders, which looks at the mapped folders on the disk. The two
 * steps are separate: parsing accepts a drive folder that does not exist, and the later check
 * refuses it. An OptionScope narrows the options that parsing accepts.
 */
#include "platform/launcher/launch_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/platform/test_support.h"

namespace platform {
namespace {

// Relative paths are joined to this folder. It need not exist, since parsing does not look for it.
const std::filesystem::path kStart = "/start";

TEST(LaunchOptionsTest, DefaultsAndTheProgramsOwnArguments) {
  std::string error;
  const auto options = ParseLaunchOptions({"H", "--seed=7", "x"}, kStart, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->frontEnd, FrontEndChoice::kAutomatic);
  // The option is taken out from between the two plain arguments, which keep their order.
  EXPECT_EQ(options->pc.args, (std::vector<std::string>{"H", "x"}));
  EXPECT_EQ(options->pc.seed, 7U);
  EXPECT_EQ(options->pc.adapter, Adapter::kVga);
  // Drives count from A: as 0, so 2 is C:, which stands for the start folder when nothing is
  // mapped. Other drives stay empty.
  EXPECT_EQ(options->pc.startDrive, 2);
  EXPECT_EQ(options->pc.drives[2], kStart);
  EXPECT_FALSE(options->pc.drives[0]);
  EXPECT_EQ(options->printer, "/start/LPT1.PRN");
  EXPECT_FALSE(options->muted);
}

TEST(LaunchOptionsTest, EveryOptionReachesItsSetting) {
  std::string error;
  // Capitals are accepted in a drive letter and an adapter name. Relative paths such as "floppy"
  // are joined to the start folder, absolute ones such as /mnt/d stay as they are.
  const auto options =
      ParseLaunchOptions({"--frontend=headless", "--drive-a=floppy", "--drive-D=/mnt/d",
                          "--drive-c=/c", "--start-drive=a", "--free-space-c=9999",
                          "--free-space-a=-1", "--adapter=HERC", "--printer=out.prn",
                          "--speaker-log=/tmp/s.log", "--keys=k.txt", "--screens=shots", "--mute"},
                         kStart, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->frontEnd, FrontEndChoice::kHeadless);
  EXPECT_EQ(options->pc.drives[0], kStart / "floppy");
  EXPECT_EQ(options->pc.drives[3], std::filesystem::path("/mnt/d"));
  EXPECT_EQ(options->pc.drives[2], std::filesystem::path("/c"));
  EXPECT_EQ(options->pc.startDrive, 0);
  EXPECT_EQ(options->pc.freeSpace[2], 9999);
  // -1 is the lowest value accepted; -2 is among the refused cases of the next test.
  EXPECT_EQ(options->pc.freeSpace[0], -1);
  EXPECT_EQ(options->pc.adapter, Adapter::kHerc);
  EXPECT_EQ(options->printer, "/start/out.prn");
  EXPECT_EQ(options->speakerLog, std::filesystem::path("/tmp/s.log"));
  EXPECT_EQ(options->keysFile, kStart / "k.txt");
  EXPECT_EQ(options->screensDir, kStart / "shots");
  EXPECT_TRUE(options->muted);
  EXPECT_TRUE(options->pc.args.empty());
}

TEST(LaunchOptionsTest, WrongOptionsAreRefusedWithAReason) {
  // Most cases hold one wrong option. The pairs are fine on their own but do not go together, and
  // they are compiled only when the build has the front end they name.
  const std::vector<std::string> cases[] = {
      {"--color"},
      {"--frontend"},
      {"--frontend=gui"},
#ifdef KV_WITH_WINDOW
      {"--frontend=window", "--screens=s"},
#endif
      {"--seed=-1"},
      {"--seed=12x"},
      {"--adapter=svga"},
      {"--drive-e=/x"},
      {"--drive-c="},
      {"--start-drive=CD"},
      {"--start-drive=1"},
      {"--free-space-c=lots"},
      {"--free-space-c=-2"},
      {"--printer="},
      {"--journal="},
      {"--mute=yes"},
      {"--"},
#ifdef KV_WITH_TERMINAL
      {"--frontend=terminal", "--keys=k"},
#endif
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(args, kStart, error)) << args[0];
    // The error must name the last argument, by its first four characters. For the pair with
    // --screens=s that is "--sc", so naming the front end alone is not enough. substr accepts the
    // shorter "--" as well.
    EXPECT_NE(error.find(args.back().substr(0, 4)), std::string::npos) << error;
  }
}

// The front end and --journal decide where the day is kept; the user's folder is the default
// of the programs a person uses, never of a scripted headless run.
TEST(LaunchOptionsTest, TheJournalFolderByFrontEndAndOption) {
  struct Case {
    std::vector<std::string> args;
    const char* xdgDataHome;
    std::optional<std::filesystem::path> folder;
  };
  // A folder given with --journal wins for each front end tried here, and a relative one is joined
  // to the start folder. "none" turns the journal off where it would be on by default.
  const Case cases[] = {
      {{}, "/data", "/data/kalvanor"},
      {{"--journal=/j"}, "/data", "/j"},
      {{"--frontend=headless"}, "/data", std::nullopt},
      {{"--frontend=headless", "--journal=days"}, "/data", "/start/days"},
#ifdef KV_WITH_TERMINAL
      {{"--frontend=terminal"}, "/data", "/data/kalvanor"},
      {{"--frontend=terminal", "--journal=/j"}, "/data", "/j"},
      {{"--frontend=terminal", "--journal=none"}, "/data", std::nullopt},
#endif
#ifdef KV_WITH_WINDOW
      {{"--frontend=window"}, nullptr, "/home/anna/.local/share/kalvanor"},
      {{"--frontend=window", "--journal=none"}, nullptr, std::nullopt},
#endif
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = ParseLaunchOptions(c.args, kStart, error);
    ASSERT_TRUE(options) << error;
    // The home folder matters just in the cases with a null data home.
    EXPECT_EQ(JournalFolder(*options, c.xdgDataHome, "/home/anna"), c.folder)
        << (c.args.empty() ? "(no options)" : c.args.back());
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// printer_setup plays no day: the options of a day are refused, in both languages.
TEST(LaunchOptionsTest, AProgramWithoutADayRefusesTheOptionsOfADay) {
  // Each option is first accepted in the default scope, so the refusal that follows comes from
  // OptionScope{false} and not from a misspelt option.
  for (const char* arg : {"--seed=1", "--journal=none", "--speaker-log=s", "--free-space-c=1"}) {
    std::string error;
    EXPECT_TRUE(ParseLaunchOptions({arg}, kStart, error)) << arg << ": " << error;
    EXPECT_FALSE(ParseLaunchOptions({arg}, kStart, error, OptionScope{false})) << arg;
    EXPECT_NE(error.find("gilt nur für den Simulator"), std::string::npos) << error;
    EXPECT_NE(error.find("belongs to the simulator only"), std::string::npos) << error;
  }
  std::string error;
  // Drives and sound are no part of a day, so these options stay allowed.
  EXPECT_TRUE(ParseLaunchOptions({"--drive-c=/c", "--mute"}, kStart, error, OptionScope{false}));
}

TEST(LaunchOptionsTest, AMappedDriveMustBeAWritableFolder) {
  testing::TempDir dir;
  dir.WriteFile("file", "");
  std::filesystem::create_directory(dir.Path() / "readonly");
  // The owner may list and enter the folder but not write to it, so a check for existence alone
  // would accept it.
  std::filesystem::permissions(dir.Path() / "readonly", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
  struct Case {
    std::string arg;
    const char* reason;  // nullptr: accepted
  };
  // Two of the reasons run from the end of the German sentence into the start of the English one,
  // so one search covers both languages and the drive letter. A plain file is reported as a folder
  // that does not exist.
  const Case cases[] = {
      {"--drive-c=" + dir.Path().string(), nullptr},
      {"--drive-a=" + (dir.Path() / "nonexistent").string(), "Laufwerk A: der Ordner"},
      {"--drive-c=" + (dir.Path() / "file").string(), "existiert nicht / drive C:"},
      // root may write anywhere: the case then only checks that the folder is taken.
      {"--drive-d=" + (dir.Path() / "readonly").string(),
       ::geteuid() == 0 ? nullptr : "kann nicht geschrieben werden / drive D:"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = ParseLaunchOptions({c.arg}, kStart, error);
    // Parsing must succeed even for a bad folder, and the options are dereferenced in the next
    // check.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(CheckDriveFolders(*options, error), c.reason == nullptr) << c.arg;
    if (c.reason != nullptr) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  // The start directory is drive C: unless mapped; it is not checked.
  std::string error;
  EXPECT_TRUE(CheckDriveFolders(*ParseLaunchOptions({}, "/nonexistent", error), error));
}

}  // namespace
}  // namespace platform
