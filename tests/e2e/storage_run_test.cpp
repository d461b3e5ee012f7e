// Whole runs of the simulator that save a day and load it in another run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <streambuf>
#include <string>
#include <vector>

#include "core/day_state.h"
#include "platform/host/host_files.h"
#include "platform/launcher/launcher.h"
#include "tests/storage/handmade_day_file.h"
#include "tests/temp_dir.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

namespace {

namespace fs = std::filesystem;

// The monitor question (colour) and the introduction, at the start of every run.
constexpr std::string_view kStart = "f m ";

using kvtest::TempDir;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Hours(int count) {
  std::string keys;
  for (int h = 0; h < count; ++h) keys += "w ";
  return keys;
}

// One text screen dump of the headless front end: its lines and attribute lines.
struct Dump {
  std::vector<std::string> lines;
  std::vector<std::string> attributes;

  bool IsMainScreen() const {
    return lines.size() == 25 && lines[1].find("Uhr") != std::string::npos;
  }
  int Hour() const { return std::stoi(lines[1].substr(32, 2)); }
  bool Shows(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
};

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct SimulatorRun {
  int exitCode = -1;
  std::vector<Dump> screens;  // text screens at the waits for a key, in order

  std::vector<Dump> MainScreens() const {
    std::vector<Dump> main;
    std::copy_if(screens.begin(), screens.end(), std::back_inserter(main),
                 [](const Dump& d) { return d.IsMainScreen(); });
    return main;
  }
};

// The screens a run dumped, in their order.
std::vector<Dump> ScreensIn(const fs::path& screens) {
  std::vector<fs::path> dumps;
  for (const auto& entry : fs::directory_iterator(screens)) {
    if (entry.path().extension() == ".txt") dumps.push_back(entry.path());
  }
  std::sort(dumps.begin(), dumps.end());
  std::vector<Dump> found;
  for (const auto& txt : dumps) {
    fs::path attr = txt;
    attr.replace_extension(".attr");
    found.push_back({Lines(txt), Lines(attr)});
  }
  return found;
}

// Runs the simulator in the headless front end with drive C on drive.
SimulatorRun RunSimulator(const fs::path& drive, const fs::path& work, std::string_view keys) {
  static int runNumber = 0;
  const std::string name = "run" + std::to_string(++runNumber);
  const fs::path keyFile = work / (name + ".keys");
  const fs::path screens = work / (name + ".screens");
  std::ofstream(keyFile) << keys;

  std::vector<std::string> args = {"simulator",
                                   "--frontend=headless",
                                   "--keys=" + keyFile.string(),
                                   "--seed=3",
                                   "--screens=" + screens.string(),
                                   "--drive-c=" + drive.string(),
                                   "--free-space-c=200000",
                                   "--printer=" + (work / "LPT1.PRN").string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  SimulatorRun run;
  run.exitCode =
      platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                           platform::ProgramInfo{"simulator", "", ""}, [](platform::Pc& pc) {
                             ui::ProgramContext context(pc);
                             ui::RunDay(context);
                           });
  run.screens = ScreensIn(screens);
  return run;
}

// Standard input that hands out its lines one by one and runs an action before the line it
// names, which the headless front end reads only once the keys before it are typed.
class LinesWithAction : public std::streambuf {
 public:
  LinesWithAction(std::vector<std::string> lines, std::size_t before, std::function<void()> action)
      : lines_(std::move(lines)), before_(before), action_(std::move(action)) {}

 protected:
  int_type underflow() override {
    if (next_ >= lines_.size()) return traits_type::eof();
    if (next_ == before_) action_();
    current_ = lines_[next_++] + '\n';
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::vector<std::string> lines_;
  std::size_t before_;
  std::function<void()> action_;
  std::size_t next_ = 0;
  std::string current_;
};

// A run whose drive folder is removed while it runs: the keys come from standard input, the
// folder goes before the line named.
SimulatorRun RunWithDriveRemoved(const fs::path& drive, const fs::path& work,
                                 std::vector<std::string> lines, std::size_t before) {
  LinesWithAction input(std::move(lines), before, [&drive] { fs::remove_all(drive); });
  std::streambuf* const saved = std::cin.rdbuf(&input);
  const fs::path screens = work / "removed.screens";
  std::vector<std::string> args = {"simulator",
                                   "--frontend=headless",
                                   "--seed=3",
                                   "--screens=" + screens.string(),
                                   "--drive-c=" + drive.string(),
                                   "--journal=" + (work / "journal").string(),
                                   "--printer=" + (work / "LPT1.PRN").string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  SimulatorRun run;
  run.exitCode = platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                                      platform::ProgramInfo{"simulator", "", ""},
                                      [](platform::Pc& pc, platform::ProgramHost& host) {
                                        ui::ProgramContext context(pc, host.journal);
                                        ui::RunDay(context);
                                      });
  std::cin.rdbuf(saved);
  run.screens = ScreensIn(screens);
  return run;
}

core::DayState DayFile(const fs::path& file) {
  const std::string bytes = FileText(file);
  core::DayState day;
  EXPECT_EQ(bytes.size(), core::kDayStateBytes) << file;
  EXPECT_TRUE(core::DecodeDayState(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), day))
      << file;
  return day;
}

class StorageRun : public testing::Test {
 protected:
  TempDir drive_;
  TempDir work_;
};

TEST_F(StorageRun, ADaySavedAtHourFiveGoesOnFromThereInANewRun) {
  const SimulatorRun saving =
      RunSimulator(drive_.Path(), work_.Path(),
                   std::string(kStart) + Hours(5) + "s <Enter> morgen <Enter> <Ctrl-C>");
  EXPECT_EQ(saving.exitCode, 0);
  EXPECT_EQ(DayFile(drive_.Path() / "MORGEN.KV2").hour, 5);
  const std::vector<Dump> before = saving.MainScreens();
  ASSERT_FALSE(before.empty());
  // The main screen of hour 5 as it stood before S, and again after the dialogue.
  const auto atFive =
      std::find_if(before.begin(), before.end(), [](const Dump& d) { return d.Hour() == 5; });
  ASSERT_NE(atFive, before.end());
  EXPECT_EQ(before.back().lines, atFive->lines);
  EXPECT_EQ(before.back().attributes, atFive->attributes);

  const SimulatorRun loading = RunSimulator(
      drive_.Path(), work_.Path(), std::string(kStart) + "l <Enter> morgen <Enter> w <Ctrl-C>");
  EXPECT_EQ(loading.exitCode, 0);
  const std::vector<Dump> after = loading.MainScreens();
  std::vector<int> hours;
  for (const Dump& d : after) hours.push_back(d.Hour());
  ASSERT_EQ(hours, (std::vector<int>{0, 5, 6}));
  const Dump& loaded = after[1];
  EXPECT_EQ(loaded.lines, atFive->lines);
  EXPECT_EQ(loaded.attributes, atFive->attributes);
}

TEST_F(StorageRun, TheDaySavedAtTheEndLoadsAtHour24AndEndsAgainWithTheSaveDialogue) {
  const SimulatorRun first = RunSimulator(drive_.Path(), work_.Path(),
                                          std::string(kStart) + Hours(25) + "<Enter> ende <Enter>");
  EXPECT_EQ(first.exitCode, 0);
  const core::DayState atEnd = DayFile(drive_.Path() / "ENDE.KV2");
  EXPECT_EQ(atEnd.hour, 24);
  EXPECT_GT(atEnd.totalDemand, 0);
  EXPECT_GT(atEnd.totalCost, 0);

  const SimulatorRun second =
      RunSimulator(drive_.Path(), work_.Path(),
                   std::string(kStart) + "l <Enter> ende <Enter> w <Enter> zwei <Enter>");
  EXPECT_EQ(second.exitCode, 0);
  const std::vector<Dump> main = second.MainScreens();
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[1].Hour(), 24);
  EXPECT_EQ(main[1].lines[21], "    wichtig: Daten sichern für KORVAL!  ");
  // W ran the last pass again; the save dialogue followed.
  const auto dialogue = std::find_if(second.screens.begin(), second.screens.end(),
                                     [](const Dump& d) { return d.Shows(" S P E I C H E R N "); });
  ASSERT_NE(dialogue, second.screens.end());
  const core::DayState again = DayFile(drive_.Path() / "ZWEI.KV2");
  EXPECT_EQ(again.hour, 24);
  // The results are computed afresh from hours 0 to 24, which the pass does not change; only
  // the 6-byte reals of the file in between round the sums differently.
  const auto near = [](double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
  };
  EXPECT_PRED2(near, again.totalCost, atEnd.totalCost);
  EXPECT_PRED2(near, again.totalDemand, atEnd.totalDemand);
  EXPECT_PRED2(near, again.surplusPenalty, atEnd.surplusPenalty);
  EXPECT_PRED2(near, again.shortfallPenalty, atEnd.shortfallPenalty);
  EXPECT_GT(again.totalCost, 0);
}

TEST_F(StorageRun, AHandmadeDayFileShowsItsValuesOnTheMainScreen) {
  std::ofstream file(drive_.Path() / "HAND.KV2", std::ios::binary);
  const storage_test::HandmadeDayFile handmade = storage_test::HandmadeHourFive();
  const std::vector<std::uint8_t>& bytes = handmade.Bytes();
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();

  const SimulatorRun run =
      RunSimulator(drive_.Path(), work_.Path(), std::string(kStart) + "l <Enter> hand <Enter>");
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<Dump> main = run.MainScreens();
  ASSERT_GE(main.size(), 2u);
  const Dump& loaded = main[1];
  // Rows 1 to 11 are plain ASCII up to the values, so a column is a byte position.
  const auto at = [&loaded](int column, int row, std::size_t length) {
    return loaded.lines.at(static_cast<std::size_t>(row - 1))
        .substr(static_cast<std::size_t>(column - 1), length);
  };
  EXPECT_EQ(loaded.Hour(), 5);
  EXPECT_EQ(at(4, 1, 3), " S ");
  EXPECT_NE(loaded.lines[0].find(" S t ö r f a l l "), std::string::npos);
  EXPECT_EQ(loaded.attributes[0].substr(2 * 3, 2), "34");  // the alert pair
  EXPECT_EQ(at(31, 3, 4), "1000");
  EXPECT_EQ(at(31, 4, 4), "1000");
  EXPECT_EQ(at(24, 8, 4), " 450");
  EXPECT_EQ(at(24, 9, 4), "-250");
  EXPECT_EQ(at(24, 10, 4), "   0");
  EXPECT_EQ(at(24, 11, 4), "   2");
  EXPECT_EQ(at(3, 13, storage_test::kHandmadeText1.size()), storage_test::kHandmadeText1);
  // GA selected: its code in the selected pair at column 10 of row 6.
  EXPECT_EQ(loaded.attributes[5].substr(2 * 9, 4), "2F2F");
}

// A class folder that goes away during the lesson (an unmounted share): the save dialogue
// shows the drive as not ready and too little space, again after Enter; ESC leaves it, and
// the day goes on from the same hour.
TEST_F(StorageRun, ESCLeavesTheSaveDialogueOnADriveRemovedDuringTheRun) {
  const SimulatorRun run = RunWithDriveRemoved(
      drive_.Path(), work_.Path(),
      {std::string(kStart) + Hours(2), "s <Enter> <Enter> <Enter> <Esc> w <Ctrl-C>"}, 1);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(drive_.Path()));
  const auto shows = [&run](std::string_view text) {
    return std::count_if(run.screens.begin(), run.screens.end(),
                         [text](const Dump& d) { return d.Shows(text); });
  };
  EXPECT_EQ(shows("Nicht genügend Speicherplatz !"), 2);
  EXPECT_GE(shows("Freier Platz zum Speichern: -1"), 2);
  std::vector<int> hours;
  for (const Dump& d : run.MainScreens()) hours.push_back(d.Hour());
  EXPECT_EQ(hours, (std::vector<int>{0, 1, 2, 2, 3}));
  const std::vector<Dump> main = run.MainScreens();
  EXPECT_EQ(main[3].lines, main[2].lines);
}

// The same at the final save of hour 24: ESC ends the program, and the finished day stays in
// the journal with its results.
TEST_F(StorageRun, ESCAtTheFinalSaveOnARemovedDriveEndsWithTheDayInTheJournal) {
  const SimulatorRun run =
      RunWithDriveRemoved(drive_.Path(), work_.Path(),
                          {std::string(kStart) + Hours(25), "<Enter> <Enter> <Enter> <Esc>"}, 1);
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> kept =
      platform::ListHostDirectory(work_.Path() / "journal").fileNames;
  ASSERT_EQ(kept.size(), 1u);
  const core::DayState day = DayFile(work_.Path() / "journal" / kept[0]);
  EXPECT_EQ(day.hour, 24);
  EXPECT_GT(day.totalCost, 0);
}

}  // namespace
