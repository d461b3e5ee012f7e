// Whole runs of the simulator in the headless front end: a day played to its end, the ways
// out of it, and the reproducibility of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/day_state.h"
#include "platform/launcher/launcher.h"
#include "tests/ui/ui_rig.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

namespace {

using platform::Adapter;
using platform::DisplayKind;

// The start of every run with a colour monitor: the monitor question and the introduction.
constexpr std::string_view kStart = "f m ";

// One W ends one hour, so Hours(2) gives "w w " and Hours(0) nothing. The trailing blank lets the
// next key of a script follow directly.
std::string Hours(int count) {
  std::string keys;
  for (int h = 0; h < count; ++h) keys += "w ";
  return keys;
}

// A run of RunDay on an emulated PC that stays there for inspection.
struct DayRun {
  // The whole run takes place in the constructor. Vector 5 is read before the program starts, so
  // that tests can compare it afterwards, and the day is copied out because the context ends with
  // the constructor while frontEnd and pc live on.
  DayRun(std::string_view script, platform::PcConfig config)
      : frontEnd(uitest::Keys(script), {{}, true}), pc(std::move(config), frontEnd) {
    vector5AtStart = pc.DosServices().GetIntVec(5);
    ui::ProgramContext ctx(pc);
    exitCode = uitest::ExitCodeOf([&ctx] { ui::RunDay(ctx); });
    day = ctx.day;
  }

  // Needs at least one snapshot; a run that stops before its first wait for a key has none.
  const platform::ScreenSnapshot& Last() const { return frontEnd.Snapshots().back(); }
  // The text screens at waits for a key that show the main screen, by their hour box.
  std::vector<int> MainScreenHours() const {
    // An hour appears once for each wait on its main screen, so the list has repeats, which
    // callers collapse with std::unique. Row 1 holds the number in columns 32 and 33 and "Uhr"
    // from column 35: "24 Uhr" gives 24.
    std::vector<int> hours;
    for (const auto& s : frontEnd.Snapshots()) {
      if (s.kind != DisplayKind::kText || s.columns != 40) continue;
      if (s.lines.at(1).substr(35, 3) != "Uhr") continue;
      hours.push_back(std::stoi(s.lines[1].substr(32, 2)));
    }
    return hours;
  }

  // Declared before pc, which is constructed with it and so must be destroyed first.
  platform::HeadlessFrontEnd frontEnd;
  platform::EmulatedPc pc;
  platform::InterruptVector vector5AtStart = 0;
  core::DayState day{};
  int exitCode = -1;
};

// Drives count from 0 for A, so index 2 is drive C. The printer file lies in the same folder, so a
// test that finds the folder empty also knows that nothing was printed. The fixed seed makes the
// days repeatable.
platform::PcConfig Config(const std::filesystem::path& drive, Adapter adapter = Adapter::kVga,
                          std::vector<std::string> args = {}) {
  platform::PcConfig config;
  config.adapter = adapter;
  config.seed = 7;
  config.drives[2] = drive;
  config.printerFile = drive / "LPT1.PRN";
  config.args = std::move(args);
  return config;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the bytes of a day file as they are.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DayRun, AWholeDayPlayedToItsEndIsSavedAndEndsWithExitCode0) {
  uitest::TempDir drive;
  // Hour 0: GT to 300 MW; hour 1: PS regulates; then W to the end and the day saved as TAG.
  const std::string keys =
      std::string(kStart) + "> v 300 <Enter> w < v A <Enter> " + Hours(24) + "<Enter> TAG <Enter>";
  // The W among the entries ends hour 0 and the 24 after them end hours 1 to 24, 25 in all.
  DayRun run(keys, Config(drive.Path()));
  EXPECT_EQ(run.exitCode, 0);

  std::vector<int> expectedHours;
  for (int h = 0; h <= 24; ++h) expectedHours.push_back(h);
  // Entries redraw the main screen within an hour; without the repeats each hour from 0 to 24 must
  // appear once and in order.
  std::vector<int> hours = run.MainScreenHours();
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  EXPECT_EQ(hours, expectedHours);

  const std::string file = FileText(drive.Path() / "TAG.KV2");
  ASSERT_EQ(file.size(), core::kDayStateBytes);
  core::DayState saved;
  ASSERT_TRUE(core::DecodeDayState(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), saved));
  EXPECT_EQ(saved.hour, 24);
  EXPECT_EQ(saved.lastKey, 'W');
  // Gas turbines need no start-up, so the plan entered at hour 0 is delivered at hour 1. The
  // regulation chosen at hour 1 is likewise in force from hour 2.
  EXPECT_EQ(saved.plan[0][core::kGT], 300);
  EXPECT_EQ(saved.output[1][core::kGT], 300);
  EXPECT_EQ(saved.autoCodeActive[2].View(), "PS");
  EXPECT_EQ(saved.demand[0], 1140);
  EXPECT_GT(saved.totalDemand, 0);  // the results were computed before the save
  EXPECT_GT(saved.totalCost, 0);

  // Interrupt 5 is the print-screen interrupt of the PC. Mode 3 is the text mode with 80 columns,
  // whereas the main screen has 40.
  EXPECT_EQ(run.pc.DosServices().GetIntVec(5), run.vector5AtStart);
  EXPECT_EQ(run.pc.Console().CurrentMode(), 3);
  EXPECT_EQ(run.pc.Display(), DisplayKind::kText);
}

// 24 W end hours 0 to 23, so the last wait for a key is on the main screen of hour 24.
TEST(DayRun, TheLastHourShowsItsReminder) {
  uitest::TempDir drive;
  DayRun run(std::string(kStart) + Hours(24), Config(drive.Path()));
  const auto& screen = run.Last();
  ASSERT_EQ(screen.columns, 40);
  EXPECT_EQ(screen.lines[1].substr(32, 8), "24 Uhr  ");
  EXPECT_EQ(screen.lines[21], "    wichtig: Daten sichern für KORVAL!  ");
  // Attributes take two characters per cell, so offset 6 is column 3: the blank before "wichtig"
  // and its first letter.
  EXPECT_EQ(screen.attributes[21].substr(6, 4), "4343");  // " w" in the highlight pair
}

TEST(DayRun, ALoadedDayGoesOnFromItsHour) {
  uitest::TempDir drive;
  // The first run saves its end of day as ENDE and a day at hour 7 as MORGEN.
  DayRun first(std::string(kStart) + Hours(7) + "s <Enter> MORGEN <Enter> " + Hours(18) +
                   "<Enter> ENDE <Enter>",
               Config(drive.Path()));
  // Seven W lead to hour 7, where MORGEN is saved, and 18 more end hours 7 to 24. Both files must
  // exist before the next two runs load them.
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(drive.Path() / "MORGEN.KV2"));

  // Loaded at hour 3, the end of the day needs one W before the save dialogue follows.
  DayRun atEnd(std::string(kStart) + "w w w l <Enter> ENDE <Enter> w <Enter> NOCHMAL <Enter>",
               Config(drive.Path()));
  EXPECT_EQ(atEnd.exitCode, 0);
  EXPECT_EQ(atEnd.MainScreenHours().back(), 24);
  EXPECT_TRUE(std::filesystem::exists(drive.Path() / "NOCHMAL.KV2"));
  EXPECT_EQ(atEnd.day.hour, 24);

  // Loaded at hour 20, a day of hour 7 runs on with hour 8.
  DayRun back(std::string(kStart) + Hours(20) + "l <Enter> MORGEN <Enter> w <Ctrl-C>",
              Config(drive.Path()));
  std::vector<int> hours = back.MainScreenHours();
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  // Guards the step back by three from the end below.
  ASSERT_GE(hours.size(), 3u);
  // std::unique drops only neighbouring repeats, so the 7 and 8 after the load stay in the list
  // although the run had passed these hours before hour 20.
  EXPECT_EQ(std::vector<int>(hours.end() - 3, hours.end()), (std::vector<int>{20, 7, 8}));
  EXPECT_EQ(back.day.hour, 8);
}

// Covers the first and the last hour as well as hours between. The > before Ctrl-C makes the
// program handle a key in that hour first.
TEST(DayRun, CtrlCAtAnyHourEndsWithExitCode0AndTheVectorRestored) {
  for (int hour : {0, 1, 12, 23, 24}) {
    uitest::TempDir drive;
    DayRun run(std::string(kStart) + Hours(hour) + "> <Ctrl-C>", Config(drive.Path()));
    EXPECT_EQ(run.exitCode, 0) << hour;
    EXPECT_EQ(run.day.hour, hour);
    EXPECT_EQ(run.frontEnd.Bells(), hour + 1) << "one bell at the start of every hour";
    EXPECT_EQ(run.pc.DosServices().GetIntVec(5), run.vector5AtStart) << hour;
    EXPECT_EQ(run.pc.Console().CurrentMode(), 3) << hour;
    EXPECT_EQ(run.pc.Display(), DisplayKind::kText) << hour;
    EXPECT_TRUE(std::filesystem::is_empty(drive.Path())) << "nothing saved at hour " << hour;
  }
}

TEST(DayRun, TheExitMakesTheStartDriveCurrentAgainAfterASaveOnAnotherDrive) {
  struct Case {
    std::string keys;  // after the start; the day is saved on drive D as TAG
    const char* way;
  };
  // The first case leaves in the hour after the save, the second directly from the final save;
  // both have drive D as the last one used.
  const Case cases[] = {
      {"s d <Enter> TAG <Enter> w <Ctrl-C>", "Ctrl-C"},
      {Hours(25) + "d <Enter> TAG <Enter>", "end of day"},
  };
  for (const Case& c : cases) {
    uitest::TempDir driveC;
    uitest::TempDir driveD;
    auto config = Config(driveC.Path());
    config.drives[3] = driveD.Path();
    DayRun run(std::string(kStart) + c.keys, std::move(config));
    EXPECT_EQ(run.exitCode, 0) << c.way;
    EXPECT_TRUE(std::filesystem::exists(driveD.Path() / "TAG.KV2")) << c.way;
    // 2 is drive C, numbered as in the drives of the configuration.
    EXPECT_EQ(run.pc.DosServices().CurrentDrive(), 2) << c.way;
  }
}

TEST(DayRun, PrintScreenIsOffWhileTheSimulatorRunsAndOnAgainAfterwards) {
  uitest::TempDir drive;
  DayRun run(std::string(kStart) + "<PrintScreen> w <PrintScreen> <Ctrl-C>", Config(drive.Path()));
  EXPECT_EQ(run.exitCode, 0);
  // Both presses during the run must print nothing; a printer file that was never created passes
  // too.
  EXPECT_EQ(FileText(drive.Path() / "LPT1.PRN"), "");
  // The same key pressed after the run does print, which shows that the silence above came from
  // the program and not from the emulated PC.
  run.pc.PressPrintScreen();
  EXPECT_NE(FileText(drive.Path() / "LPT1.PRN"), "");
}

TEST(DayRun, KeysTypedAheadBeforeTheIntroductionAreDropped) {
  uitest::TempDir drive;
  // The m typed together with the answer to the monitor question waits out the title and is
  // then flushed, so the introduction takes the second m.
  DayRun run("f <Ahead> m m <Ctrl-C>", Config(drive.Path()));
  // One snapshot for each wait: the monitor question, the introduction and the main screen of hour
  // 0. Without the flush the first m would answer the introduction and the second would reach the
  // main screen.
  ASSERT_EQ(run.frontEnd.Snapshots().size(), 3u);
  EXPECT_EQ(run.frontEnd.Snapshots()[1].kind, DisplayKind::kGraphics);
  EXPECT_EQ(run.MainScreenHours(), std::vector<int>{0});
}

TEST(DayRun, StopsOfTheDisplaySetUpWriteOneLineAndEndWithExitCode0) {
  struct Case {
    Adapter adapter;
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Adapter::kNone, {}, {"  Grafik-Fehler: Graphics hardware not detected"}},
      {Adapter::kAtt400, {}, {"  Grafik-Fehler: Grafik wird vom Treiber nicht unterstützt"}},
      {Adapter::kVga,
       {"EGA"},
       {"Folgende Abkürzungen für Grafikkarten sind möglich:", "C   - CGA", "M   - MCGA",
        "E   - EGA", "E64 - EGA mit 64k", "EM  - EGA mit Monochrom-Monitor", "H   - Hercules",
        "V   - VGA"}},
  };
  for (const Case& c : cases) {
    uitest::TempDir drive;
    // The script offers keys that would start a day, so the lack of snapshots below shows that the
    // program stopped before asking for one.
    DayRun run("f m w", Config(drive.Path(), c.adapter, c.args));
    EXPECT_EQ(run.exitCode, 0) << c.lines[0];
    EXPECT_TRUE(run.frontEnd.Snapshots().empty()) << "no key is read: " << c.lines[0];
    const auto text = platform::ReadVisibleText(run.pc);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      // Cuts the blanks that fill the row. For a blank row find_last_not_of gives npos, and npos +
      // 1 is 0, which leaves an empty string.
      EXPECT_EQ(text.lines[i].substr(0, text.lines[i].find_last_not_of(' ') + 1), c.lines[i]);
    }
    EXPECT_EQ(run.pc.DosServices().GetIntVec(5), run.vector5AtStart) << c.lines[0];
  }
}

// The simulator program as its main runs it, with front-end options.
int RunSimulator(std::vector<std::string> args) {
  // The program name takes the place of argv[0]. It is inserted before the pointers are taken,
  // since a later change to args could leave them dangling.
  args.insert(args.begin(), "simulator");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                              platform::ProgramInfo{"simulator", "", ""}, [](platform::Pc& pc) {
                                ui::ProgramContext context(pc);
                                ui::RunDay(context);
                              });
}

std::vector<std::string> DumpFiles(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order; sorted names let two runs be compared as lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SimulatorProgram, TheSameSeedAndKeysGiveTheSameScreens) {
  uitest::TempDir work;
  const auto keysFile = work.Path() / "keys.txt";
  std::ofstream(keysFile) << kStart << "> v 300 <Enter> k m g m w < v A <Enter> w w\n"
                          << "> > > > > v 600 <Enter> " << Hours(22) << "<Enter> TAG <Enter>\n";
  // Each run gets its own drive, screens and printer file, so that a day saved by one cannot
  // affect the next.
  const auto run = [&](const std::string& name, int seed) {
    const auto dir = work.Path() / name;
    std::filesystem::create_directories(dir / "drive");
    const int exitCode = RunSimulator(
        {"--frontend=headless", "--keys=" + keysFile.string(), "--seed=" + std::to_string(seed),
         "--screens=" + (dir / "screens").string(), "--drive-c=" + (dir / "drive").string(),
         "--printer=" + (dir / "LPT1.PRN").string()});
    EXPECT_EQ(exitCode, 0) << name;
    return dir / "screens";
  };
  const auto first = run("first", 3);
  const auto second = run("second", 3);
  const auto other = run("other", 4);
  const auto names = DumpFiles(first);
  // Keeps the comparison from passing on an empty or short set of screens.
  ASSERT_GT(names.size(), 30u);
  ASSERT_EQ(names, DumpFiles(second));
  bool differs = false;
  for (const auto& name : names) {
    EXPECT_EQ(FileText(first / name), FileText(second / name)) << name;
    // Another seed may lead to a different number of screens, so only names found in both are
    // compared; one differing file is enough.
    if (std::filesystem::exists(other / name)) {
      differs = differs || FileText(first / name) != FileText(other / name);
    }
  }
  EXPECT_TRUE(differs) << "another seed gives another day";
}

TEST(SimulatorProgram, ExitCode0ForEveryWayOut) {
  uitest::TempDir work;
  const auto keysFile = work.Path() / "keys.txt";
  std::ofstream(keysFile) << kStart << "w <Ctrl-C>\n";
  // The entries without dashes are arguments of the simulator itself, the adapter abbreviations.
  // Some cases stop while the display is set up and leave the keys unread.
  const std::vector<std::vector<std::string>> cases = {{"--adapter=none"},
                                                       {"--adapter=att400"},
                                                       {"--adapter=vga", "EGA"},
                                                       {"--adapter=herc"},
                                                       {"--adapter=cga", "c"}};
  for (const auto& extra : cases) {
    std::vector<std::string> args = {"--frontend=headless", "--keys=" + keysFile.string(),
                                     "--drive-c=" + work.Path().string(),
                                     "--printer=" + (work.Path() / "LPT1.PRN").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunSimulator(args), 0) << extra[0];
  }
}

// As on the PC, what the program leaves on the text screen stays readable after it ends, in the
// headless front end too.
TEST(SimulatorProgram, AWrongAdapterArgumentPrintsTheListOfAbbreviations) {
  uitest::TempDir work;
  // The empty script is enough, since the program stops before it reads a key.
  work.WriteFile("keys.txt", "");
  ::testing::internal::CaptureStdout();
  const int exitCode =
      RunSimulator({"--frontend=headless", "--keys=" + (work.Path() / "keys.txt").string(),
                    "--drive-c=" + work.Path().string(), "X"});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0);
  // The heading must be the very first output. If the list is missing, find gives npos, the whole
  // output is compared and the check fails.
  EXPECT_EQ(out.substr(0, out.find("C   - CGA")),
            "Folgende Abkürzungen für Grafikkarten sind möglich:\n")
      << out;
  // The line break directly after "64k" also checks that the rows are printed without their
  // trailing blanks.
  EXPECT_NE(out.find("E64 - EGA mit 64k\nEM  - EGA mit Monochrom-Monitor\n"), std::string::npos)
      << out;
}

}  // namespace
