/*
 * Calls RunProgram inside the test process with a made-up command line and a small lambda as the
 * program, then checks the exit code, the printed text and the files left behind. The lambda gets
 * a Pc, and a ProgramHost too when it hands over a day or a closing text. In these tests 0 stands
 * for a normal end or an answered question, 2 for a start refused before the lambda ran, and other
 * codes come from Halt. Output captured from a stream must be fetched before that stream is
 * captured again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/host/host_files.h"
#include "platform/launcher/day_journal.h"
#include "platform/launcher/launcher.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::TempDir;

// The template takes lambdas with or without a ProgramHost. args is a copy because argv points
// into its strings, which must stay alive and writable until RunProgram returns.
template <typename Program>
int Launch(std::vector<std::string> args, const Program& program) {
  // The program name goes in before the pointers are taken: inserting moves the strings, and
  // pointers taken earlier could dangle.
  args.insert(args.begin(), "kalvanor");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return RunProgram(static_cast<int>(argv.size()), argv.data(), ProgramInfo{"kalvanor", "", ""},
                    program);
}

TEST(RunProgramTest, RunsTheProgramHeadlessWithItsKeysAndOptions) {
  TempDir dir;
  // The line with # is a comment, which leaves the two keys x and F1.
  dir.WriteFile("keys.txt", "# two keys\nx <F1>\n");
  std::string seen;
  const int exitCode =
      Launch({"--frontend=headless", "--keys=" + (dir.Path() / "keys.txt").string(), "E",
              "--drive-a=" + dir.Path().string(), "--start-drive=A",
              "--speaker-log=" + (dir.Path() / "speaker.log").string(),
              "--printer=" + (dir.Path() / "out.prn").string()},
             [&](Pc& pc) {
               Dos& dos = pc.DosServices();
               seen += std::to_string(dos.ParamCount()) + dos.ParamStr(1);
               seen += static_cast<char>('A' + dos.CurrentDrive());
               // Two keys need three reads: x gives 120, while F1 gives 0 and then 59.
               for (int i = 0; i < 3; ++i) seen += std::to_string(pc.Keys().ReadKey()) + ",";
               pc.Sound().Sound(440);
               pc.Time().Delay(250);
               pc.Console().Write('\x07');
               pc.Sound().NoSound();
               pc.Printer().BiosPrint('P');
               // Halt leaves the lambda from the inside, and its code becomes the result of
               // RunProgram.
               dos.Halt(3);
             });
  EXPECT_EQ(exitCode, 3);
  // One argument, "E", since the options are not counted; then the current drive A, then the three
  // key codes.
  EXPECT_EQ(seen, "1EA120,0,59,");
  // The first number is the time, which here moves with Delay alone. The tone of 440 starts at 0;
  // after the delay of 250 the bell is logged as 800, and NoSound as 0 at the same time.
  EXPECT_EQ(dir.ReadFile("speaker.log"), "0 440\n250 800 bell\n250 0\n");
  EXPECT_EQ(dir.ReadFile("out.prn"), "P");
}

TEST(RunProgramTest, KeysRunningOutEndTheProgramWithExitCodeZero) {
  TempDir dir;
  dir.WriteFile("keys.txt", "");
  int reads = 0;
  const int exitCode =
      Launch({"--frontend=headless", "--keys=" + (dir.Path() / "keys.txt").string()}, [&](Pc& pc) {
        // The loop has no exit of its own. The first ReadKey returns the Ctrl-C and is counted;
        // the second does not return, which ends the program.
        while (true) {
          pc.Keys().ReadKey();
          ++reads;
        }
      });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reads, 1);  // the Ctrl-C typed when the keys ran out
}

// The program hands its day to the journal of --journal; a copy that cannot be kept is named on
// standard error once the program has ended, never on the PC's screen.
TEST(RunProgramTest, TheJournalKeepsTheDayOrSaysWhyNotAfterTheEnd) {
  TempDir dir;
  dir.WriteFile("keys.txt", "");
  dir.WriteFile("taken", "a file where the folder should be");
  const std::vector<std::uint8_t> day(7111, 42);
  const std::function<void(Pc&, ProgramHost&)> program = [&](Pc&, ProgramHost& host) {
    host.journal.KeepDay(day);
  };
  const std::string keys = "--keys=" + (dir.Path() / "keys.txt").string();

  EXPECT_EQ(
      Launch({"--frontend=headless", keys, "--journal=" + (dir.Path() / "days").string()}, program),
      0);
  // The file name depends on the clock, so it is taken from the listing.
  const HostDirectoryListing kept = ListHostDirectory(dir.Path() / "days");
  // This must stop the test on failure, as the next line uses the first name.
  ASSERT_EQ(kept.fileNames.size(), 1u);
  EXPECT_EQ(ReadHostFile(dir.Path() / "days" / kept.fileNames[0]).bytes, day);

  ::testing::internal::CaptureStderr();
  // The folder would lie below a plain file and cannot be made. The exit code is still 0: a lost
  // copy does not turn a normal end into a failure.
  EXPECT_EQ(
      Launch({"--frontend=headless", keys, "--journal=" + (dir.Path() / "taken" / "days").string()},
             program),
      0);
  const std::string message = ::testing::internal::GetCapturedStderr();
  // Position 0 means that the message begins with this text; the reason after it is left open.
  EXPECT_EQ(
      message.find("kalvanor: the day could not be kept in " + (dir.Path() / "taken").string()), 0u)
      << message;
}

// A headless run prints what the program left on the screen, then its closing text, which is
// made only when the program ended normally.
TEST(RunProgramTest, TheClosingTextFollowsTheLastScreenOfAProgramThatEndedNormally) {
  struct Case {
    int exitCode;
    const char* printed;
    int made;
  };
  // With code 0 the screen comes first, then an empty line and the closing text. With code 3
  // standard output stays empty, and the function for the closing text is not called at all.
  for (const Case c : {Case{0, "ENDE\n\nErgebnis\n", 1}, Case{3, "", 0}}) {
    TempDir dir;
    dir.WriteFile("keys.txt", "");
    int made = 0;
    ::testing::internal::CaptureStdout();
    const int exitCode =
        Launch({"--frontend=headless", "--keys=" + (dir.Path() / "keys.txt").string()},
               [&](Pc& pc, ProgramHost& host) {
                 pc.Console().Write("ENDE");
                 // The program hands over a function, not a text, so it can be called after Halt
                 // has left the lambda. It changes made by reference, which works because made
                 // outlives the launch.
                 host.summary.closingText = [&made] {
                   ++made;
                   return std::string("Ergebnis\n");
                 };
                 pc.DosServices().Halt(c.exitCode);
               });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(out, c.printed);
    EXPECT_EQ(made, c.made);
  }
}

TEST(RunProgramTest, OptionAndKeyErrorsEndWithExitCodeTwo) {
  TempDir dir;
  // The notation knows no key of this name, so the script itself is wrong although the file can be
  // read.
  dir.WriteFile("bad.txt", "<Nope>");
  bool ran = false;
  const auto program = [&](Pc&) { ran = true; };
  EXPECT_EQ(Launch({"--frontend=headless", "--unknown=1"}, program), 2);
  EXPECT_EQ(Launch({"--frontend=headless", "--keys=" + (dir.Path() / "bad.txt").string()}, program),
            2);
  EXPECT_EQ(
      Launch({"--frontend=headless", "--keys=" + (dir.Path() / "none.txt").string()}, program), 2);
  // A directory and an endless device: said so, and not run as a script of no keys.
  for (const std::string& keys : {dir.Path().string(), std::string("/dev/zero")}) {
    ::testing::internal::CaptureStderr();
    // /dev/zero has no end, so reading it until the end would never finish; the run has to give up
    // by itself.
    EXPECT_EQ(Launch({"--frontend=headless", "--keys=" + keys}, program), 2) << keys;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Both languages must name the path. The reason after the last colon differs between the two
    // cases and is not checked.
    EXPECT_NE(said.find("kalvanor: Tasten aus " + keys +
                        " nicht lesbar / cannot read the keys from " + keys + ": "),
              std::string::npos)
        << said;
  }
  // One flag serves all launches of this test: it must still be false after the last one.
  EXPECT_FALSE(ran);
}

TEST(RunProgramTest, HelpAndVersionAnswerWithExitCodeZeroWithoutRunningTheProgram) {
  struct Case {
    std::vector<std::string> args;
    std::string begins;
  };
  // Just the beginning is compared, so the help text below it can change freely. --help is
  // answered even when a front end is chosen in front of it.
  const Case cases[] = {
      {{"--help"}, "kalvanor " KV_PROJECT_VERSION "\n\nAufruf / usage: kalvanor"},
#ifdef KV_WITH_WINDOW
      // Without opening the window.
      {{"--frontend=window", "--help"}, "kalvanor " KV_PROJECT_VERSION "\n\n"},
#endif
      {{"--version"}, "kalvanor " KV_PROJECT_VERSION "\n"},
  };
  for (const Case& c : cases) {
    bool ran = false;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Launch(c.args, [&](Pc&) { ran = true; }), 0) << c.args.back();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, c.begins.size()), c.begins);
    EXPECT_FALSE(ran) << c.args.back();
  }
}

TEST(RunProgramTest, AnUnknownOptionIsNamedOnStandardErrorWithExitCodeTwo) {
  // The first three are near misses of real options: a comparison by prefix would take "--helps"
  // for --help and answer with code 0.
  const std::string cases[] = {"--helps", "--help=me", "--versions", "--colour"};
  for (const std::string& option : cases) {
    bool ran = false;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Launch({option}, [&](Pc&) { ran = true; }), 2) << option;
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string message = ::testing::internal::GetCapturedStderr();
    // The space after the option shows that it is quoted whole: "--help=me", not just "--help".
    EXPECT_EQ(message.find("kalvanor: Option " + option + " "), 0U) << message;
    EXPECT_NE(message.find(" / option " + option + " "), std::string::npos) << message;
    EXPECT_NE(message.find("kalvanor --help"), std::string::npos) << message;
    // The refusal goes to standard error alone, so output piped elsewhere stays empty.
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ran);
  }
}

// A class folder that is missing or mistyped is refused before the day starts, not at its end.
TEST(RunProgramTest, AMissingDriveFolderEndsTheStartWithExitCodeTwo) {
  TempDir dir;
  dir.WriteFile("keys.txt", "x\n");
  bool ran = false;
  ::testing::internal::CaptureStderr();
  // The key script is valid, so the missing folder is the one thing left to refuse.
  EXPECT_EQ(Launch({"--frontend=headless", "--keys=" + (dir.Path() / "keys.txt").string(),
                    "--drive-c=" + (dir.Path() / "nonexistent").string()},
                   [&](Pc&) { ran = true; }),
            2);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("existiert nicht / drive C: the folder"), std::string::npos) << message;
  EXPECT_FALSE(ran);
}

// The user's settings file reaches the program; a bad one stops it with the file's line.
TEST(RunProgramTest, TheUsersSettingsFileIsReadBeforeTheCommandLine) {
  TempDir dir;
  dir.WriteFile("keys.txt", "");
  std::filesystem::create_directories(dir.Path() / "config" / "kalvanor");
  dir.WriteFile("config/kalvanor/kalvanor.conf", "frontend = headless\nseed = 99\n");
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv. Later
  // on, before is just compared with null, to tell an unset variable from an empty one.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
  double draw = 0;
  const auto run = [&](Pc& pc) {
    // Randomize comes first so that the draw depends on the seed; equal seeds can then be
    // recognised by equal draws.
    pc.Rng().Randomize();
    draw = pc.Rng().Next();
  };
  const std::string keys = "--keys=" + (dir.Path() / "keys.txt").string();
  // The first two runs name their seed and so find out what 99 and 5 draw. They are the measure
  // for the runs that follow.
  EXPECT_EQ(Launch({"--frontend=headless", keys, "--seed=99"}, run), 0);
  const double drawOf99 = draw;
  EXPECT_EQ(Launch({"--frontend=headless", keys, "--seed=5"}, run), 0);
  const double drawOf5 = draw;
  // If both seeds drew the same number, the comparisons below would prove nothing.
  ASSERT_NE(drawOf99, drawOf5);
  // Front end and seed now come from the settings file, so the draw must be that of 99.
  EXPECT_EQ(Launch({keys}, run), 0);
  EXPECT_EQ(draw, drawOf99);
  // The file still says 99, but the command line has the last word.
  EXPECT_EQ(Launch({keys, "--seed=5"}, run), 0);
  EXPECT_EQ(draw, drawOf5);

  // The first line is still valid, so the 2 in the message must be the line of the unknown
  // setting.
  dir.WriteFile("config/kalvanor/kalvanor.conf", "frontend = headless\nfarbe = blau\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Launch({keys}, run), 2);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("kalvanor.conf, Zeile/line 2: unbekannte Einstellung"), std::string::npos)
      << message;
  // The environment belongs to the whole process, so later tests would otherwise read this test's
  // settings.
  if (before != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(RunProgramTest, WithoutATerminalTheFrontEndMustBeNamed) {
  // On a real terminal a front end could be chosen without being named, and the launch would not
  // be refused.
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) GTEST_SKIP() << "runs on a terminal";
  bool ran = false;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Launch({}, [&](Pc&) { ran = true; }), 2);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("--frontend=headless"), std::string::npos) << message;
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
