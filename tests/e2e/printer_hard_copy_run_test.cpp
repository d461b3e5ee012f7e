// The hard copy as the player makes it: the simulator in the headless front end, the demand
// chart, Alt-H; the raw stream in LPT1.PRN and the picture of the printout next to it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/launcher/launcher.h"
#include "tests/printer/printer_test_pc.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

namespace {

using printer_test::Bytes;

// Monitor question, introduction, twelve hours, the demand chart, Alt-H, back to the menu.
constexpr char kPrintChart[] = "f m w w w w w w w w w w w w g <Alt-H> m\n";

struct SimulatorRun {
  explicit SimulatorRun(const std::string& keys, std::vector<std::string> options = {}) {
    printer_test::WriteText(dir.Path() / "keys.txt", keys);
    printer_test::WriteFile(dir.Path() / "drucker.kfg", {9, 64, 51, 24, 76, 255});
    std::vector<std::string> args{"simulator",
                                  "--frontend=headless",
                                  "--seed=7",
                                  "--keys=" + (dir.Path() / "keys.txt").string(),
                                  "--drive-c=" + dir.Path().string(),
                                  "--screens=" + (dir.Path() / "screens").string(),
                                  "--speaker-log=" + (dir.Path() / "speaker.log").string(),
                                  "--printer=" + (dir.Path() / "LPT1.PRN").string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    exitCode =
        platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                             platform::ProgramInfo{"simulator", "", ""}, [](platform::Pc& pc) {
                               ui::ProgramContext context(pc);
                               ui::RunDay(context);
                             });
  }

  Bytes Printed() const { return printer_test::ReadFile(dir.Path() / "LPT1.PRN"); }
  // Alarm chords in the speaker log: each starts with 262 Hz.
  int AlarmChords() const {
    const Bytes log = printer_test::ReadFile(dir.Path() / "speaker.log");
    const std::string text(log.begin(), log.end());
    int chords = 0;
    for (std::size_t at = text.find(" 262\n"); at != std::string::npos;
         at = text.find(" 262\n", at + 1)) {
      ++chords;
    }
    return chords;
  }

  printer_test::TempDir dir;
  int exitCode = -1;
};

struct Png {
  explicit Png(const std::filesystem::path& file)
      : surface(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  std::uint32_t At(int x, int y) const {
    std::uint32_t pixel;
    std::memcpy(
        &pixel,
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4,
        4);
    return pixel & 0xFFFFFF;
  }
  cairo_surface_t* surface;
};

// The screen's background: its most common colour.
std::uint32_t Background(const Png& screen) {
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) ++counts[screen.At(x, y)];
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

TEST(PrinterHardCopyRunTest, AltHOnTheDemandChartPrintsTheChart) {
  SimulatorRun run(kPrintChart);
  ASSERT_EQ(run.exitCode, 0);

  // 640 x 350: the empty line and set-up, 44 bands of ESC 76 127 2, 639 columns, CR LF, closing.
  const Bytes printed = run.Printed();
  ASSERT_EQ(printed.size(), 7u + 44 * (4 + 639 + 2) + 3);
  EXPECT_EQ(Bytes(printed.begin(), printed.begin() + 7), (Bytes{13, 10, 27, 64, 27, 51, 24}));
  for (std::size_t band = 0; band < 44; ++band) {
    const auto start = printed.begin() + 7 + static_cast<std::ptrdiff_t>(band * 645);
    EXPECT_EQ(Bytes(start, start + 4), (Bytes{27, 76, 127, 2})) << band;
    EXPECT_EQ(Bytes(start + 643, start + 645), (Bytes{13, 10})) << band;
  }
  EXPECT_EQ(Bytes(printed.end() - 3, printed.end()), (Bytes{27, 64, 7}));
  EXPECT_EQ(run.AlarmChords(), 0);

  // The picture shows the chart as the screen showed it: every pixel but column 0 and row 349
  // is a dot of 1/120 by 1/72 inch, from 1/4 inch off the paper's edges and one empty line
  // (1/6 inch) down; the picture has 240 pixels per inch.
  std::filesystem::path lastScreen;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.Path() / "screens")) {
    if (entry.path().extension() == ".png") lastScreen = std::max(lastScreen, entry.path());
  }
  const Png screen(lastScreen);
  // The printout's picture is named after the moment it was printed: LPT1-2027-01-04_....
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("LPT1-20")) pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].extension(), ".pdf");
  EXPECT_EQ(pictures[1].extension(), ".png");
  EXPECT_EQ(pictures[0].stem().string().size(), std::string("LPT1-2027-01-04_10-15-03").size());
  const Png picture(pictures[1]);
  ASSERT_TRUE(screen.Ok());
  ASSERT_TRUE(picture.Ok());
  ASSERT_EQ(screen.Width(), 640);
  const std::uint32_t background = Background(screen);
  int dots = 0;
  int wrong = 0;
  for (int y = 0; y < 349; ++y) {
    for (int x = 1; x < 640; ++x) {
      const bool dot = screen.At(x, y) != background;
      const bool black = picture.At(60 + 2 * (x - 1), (915 + 30 * y) / 9) == 0;
      dots += dot;
      wrong += dot != black;
    }
  }
  EXPECT_GT(dots, 5000);  // axes, ticks, labels, the demand line and the hatching
  EXPECT_EQ(wrong, 0);
}

// The status port answers off line twice, then ready: one alarm chord, then the print.
TEST(PrinterHardCopyRunTest, PrinterOffLineAtFirstSoundsTheAlarmOnce) {
  SimulatorRun run(kPrintChart, {"--printer-status=offline,offline"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.AlarmChords(), 1);
  EXPECT_EQ(run.Printed().size(), 7u + 44 * (4 + 639 + 2) + 3);
}

// A printer that cannot be written reads off line; the player gives up with "q" during the
// wait, the printer device refuses the empty line, and nothing is printed.
TEST(PrinterHardCopyRunTest, GivingUpOnAnOffLinePrinterPrintsNothing) {
  SimulatorRun run(
      "f m g <Alt-H> <Ahead=2> q m\n",
      {"--printer=" +
       (std::filesystem::temp_directory_path() / "kv-no-such-dir" / "LPT1.PRN").string()});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.AlarmChords(), 2);
  EXPECT_FALSE(std::filesystem::exists(run.dir.Path() / "LPT1.PRN"));
}

// A printer command gets the whole stream, though the headless front end's clock lets the
// printer's busy waits pass at once.
TEST(PrinterHardCopyRunTest, APrinterCommandGetsTheWholeHardCopy) {
  printer_test::TempDir commandDir;
  const auto out = commandDir.Path() / "out.prn";
  SimulatorRun run(kPrintChart, {"--printer-command=cat > '" + out.string() + "'"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.AlarmChords(), 0);
  const Bytes printed = printer_test::ReadFile(out);
  ASSERT_EQ(printed.size(), 7u + 44 * (4 + 639 + 2) + 3);
  EXPECT_EQ(Bytes(printed.end() - 3, printed.end()), (Bytes{27, 64, 7}));
}

// A printer command that takes nothing: the hard copy waits for it as long as for a busy
// printer, gives up with the alarm chord as for a dead one, and the program ends; the command is
// ended with it.
TEST(PrinterHardCopyRunTest, ACommandThatNeverReadsIsGivenUpAsADeadPrinter) {
  printer_test::TempDir commandDir;
  const auto pidFile = commandDir.Path() / "command.pid";
  SimulatorRun run(kPrintChart,
                   {"--printer-command=echo $$ > '" + pidFile.string() + "'; exec sleep 600"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.AlarmChords(), 1);
  const Bytes pid = printer_test::ReadFile(pidFile);
  ASSERT_FALSE(pid.empty());
  EXPECT_NE(::kill(std::atoi(std::string(pid.begin(), pid.end()).c_str()), 0), 0);
}

}  // namespace
