/*
 * Runs the display set-up on an emulated PC with a chosen adapter, command-line arguments and
 * scripted keys, then compares the results with fixed tables and whole text screens. The tests
 * build a fresh Rig per case and call StartUp first, because AskMonitorType and ApplyColorScheme
 * work on the ctx.display that StartGraphics has filled. Where the set-up ends the program
 * instead, ExitCodeOf takes the exit code and the test goes on to check the screen and interrupt
 * vector 5.
 */
#include "charts/display_setup.h"

#include <gtest/gtest.h>

#include "tests/ui/golden_screen.h"
#include "tests/ui/ui_rig.h"
#include "ui/screen_helpers.h"

namespace {

using platform::Adapter;
using uitest::Rig;

// Light grey on black. The expected screens use this attribute in all cells, except for the two
// blinking letters of the monitor question.
constexpr std::uint8_t kStartUpColours = 0x07;  // the PC's colours before the colour scheme

// The display set-up as the start-up runs it, from 80 x 25 colour text.
void StartUp(Rig& rig) {
  // The order matters: the old vector 5 is saved before it is overwritten with vector 7. The tests
  // that end the program compare vector 5 with savedVector5, so they notice an exit that leaves
  // the replacement installed.
  rig.pc.Console().TextMode(3);
  rig.ctx.display = charts::DisplaySettings{};
  auto& dos = rig.pc.DosServices();
  rig.ctx.savedVector5 = dos.GetIntVec(5);
  dos.SetIntVec(5, dos.GetIntVec(7));
  charts::StartGraphics(rig.ctx);
}

TEST(StartGraphics, AdapterByDetectionOrByTheOneArgument) {
  struct Case {
    Adapter hardware;
    std::vector<std::string> args;
    // The driver in use and the detected one are kept apart: a VGA started with "E" runs driver 3
    // while detected stays 9.
    int driver, mode, detected;
    const char* name;
    // The scales are the largest pixel coordinates divided by 320 and 200. For 640 x 350 that is
    // 639 / 320 = 1.996875 and 349 / 200 = 1.745; for Hercules 719 / 320 = 2.246875 and 347 / 200
    // = 1.735.
    double xScale, yScale;
  };
  // Upper and lower case both count. The name also tells which path was taken: detection gives
  // "EGA 64" and "EGA Mono", the argument gives "EGA64" and "EGAmono".
  const Case cases[] = {
      {Adapter::kVga, {}, 9, 1, 9, "VGA", 1.996875, 1.745},
      {Adapter::kVga, {"v"}, 9, 1, 9, "VGA", 1.996875, 1.745},
      {Adapter::kVga, {"E"}, 3, 1, 9, "EGA", 1.996875, 1.745},
      {Adapter::kVga, {"C", "H"}, 9, 1, 9, "VGA", 1.996875, 1.745},  // two: both ignored
      {Adapter::kEga, {}, 3, 1, 3, "EGA", 1.996875, 1.745},
      {Adapter::kEga64, {}, 4, 1, 4, "EGA 64", 1.996875, 1.745},
      {Adapter::kEga64, {"e64"}, 4, 1, 4, "EGA64", 1.996875, 1.745},
      {Adapter::kEgaMono, {}, 5, 3, 5, "EGA Mono", 1.996875, 1.745},
      {Adapter::kEgaMono, {"Em"}, 5, 3, 5, "EGAmono", 1.996875, 1.745},
      {Adapter::kHerc, {}, 7, 0, 7, "Hercules", 2.246875, 1.735},
      {Adapter::kCga, {}, 1, 2, 1, "CGA", 0.996875, 0.995},
      {Adapter::kMcga, {}, 2, 2, 2, "MCGA", 0.996875, 0.995},
      {Adapter::kMcga, {"c"}, 1, 2, 2, "CGA", 0.996875, 0.995},
      {Adapter::kAtt400, {"C"}, 1, 2, 8, "CGA", 0.996875, 0.995},
  };
  for (const Case& c : cases) {
    Rig rig("", c.hardware, c.args);
    StartUp(rig);
    const auto& d = rig.ctx.display;
    const std::string label =
        std::to_string(static_cast<int>(c.hardware)) + " " + (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(d.graphDriver, c.driver) << label;
    EXPECT_EQ(d.graphMode, c.mode) << label;
    EXPECT_EQ(d.detectedDriver, c.detected) << label;
    EXPECT_EQ(d.adapterName, c.name) << label;
    EXPECT_DOUBLE_EQ(d.xScale, c.xScale) << label;
    EXPECT_DOUBLE_EQ(d.yScale, c.yScale) << label;
    EXPECT_EQ(d.graphError, 0) << label;
    // Starting graphics must end in text mode again, since the questions that follow are written
    // as text.
    EXPECT_EQ(rig.pc.Display(), platform::DisplayKind::kText) << label;
  }
}

TEST(StartGraphics, GraphicsThatCannotStartEndTheProgramWithOneLine) {
  struct Case {
    Adapter hardware;
    std::vector<std::string> args;
    const char* line;
  };
  // Two different failures: no usable hardware is found, or an adapter is found whose driver is
  // not supported. The second kind can still run with an argument, as the AT&T 400 with "C" does
  // in the test above.
  const Case cases[] = {
      {Adapter::kNone, {}, "  Grafik-Fehler: Graphics hardware not detected"},
      // Detection comes first: an argument cannot stand in for a missing adapter.
      {Adapter::kNone, {"V"}, "  Grafik-Fehler: Graphics hardware not detected"},
      {Adapter::kNone, {"nonsense"}, "  Grafik-Fehler: Graphics hardware not detected"},
      {Adapter::kAtt400, {}, "  Grafik-Fehler: Grafik wird vom Treiber nicht unterstützt"},
      {Adapter::kIbm8514, {}, "  Grafik-Fehler: Grafik wird vom Treiber nicht unterstützt"},
      {Adapter::kPc3270, {}, "  Grafik-Fehler: Grafik wird vom Treiber nicht unterstützt"},
      // A forced adapter that the hardware cannot run: starting graphics decides.
      {Adapter::kVga, {"H"}, "  Grafik-Fehler: Graphics hardware not detected"},
  };
  for (const Case& c : cases) {
    Rig rig("", c.hardware, c.args);
    rig.pc.Console().TextMode(3);
    ui::WriteAt(rig.ctx, 1, 5, "left from before");
    // The exit code is 0 even though graphics failed, so the message and the bell are the signs of
    // the error.
    EXPECT_EQ(uitest::ExitCodeOf([&] { StartUp(rig); }), 0) << c.line;
    // Counts screen cells, not bytes: "ü" takes two bytes in UTF-8 but one in code page 437.
    // Padding by the UTF-8 length would make the expected row one cell short.
    const std::size_t cells = platform::Cp437(c.line).size();
    EXPECT_EQ(rig.Row(1), c.line + std::string(80 - cells, ' '));
    EXPECT_EQ(rig.Row(2), std::string(80, ' '));
    EXPECT_EQ(rig.Row(5), std::string(80, ' '));
    EXPECT_EQ(rig.frontEnd.Bells(), 1) << c.line;
    EXPECT_EQ(rig.pc.DosServices().GetIntVec(5), rig.ctx.savedVector5) << c.line;
  }
}

TEST(ReadAdapterArgument, AnythingButAnAbbreviationListsThem) {
  const std::vector<std::string> rows = {
      "Folgende Abkürzungen für Grafikkarten sind möglich:                             ",
      "C   - CGA                                                                       ",
      "M   - MCGA                                                                      ",
      "E   - EGA                                                                       ",
      "E64 - EGA mit 64k                                                               ",
      "EM  - EGA mit Monochrom-Monitor                                                 ",
      "H   - Hercules                                                                  ",
      "V   - VGA                                                                       ",
  };
  auto screen = rows;
  screen.resize(golden::kRows, std::string(80, ' '));
  // The whole argument must match, so "EGA" fails although it begins with E, and "E 64" fails
  // because of its blank. An empty string still counts as an argument and brings up the list.
  for (const char* argument : {"EGA", "VGA", "X", "", "E 64", "e65"}) {
    // The adapter must be one that detection finds; with none, the hardware error would come
    // before the argument is looked at.
    Rig rig("", Adapter::kVga, {argument});
    EXPECT_EQ(uitest::ExitCodeOf([&] { StartUp(rig); }), 0) << argument;
    EXPECT_TRUE(
        golden::MatchesScreen(golden::ExpectedScreen(80, screen, kStartUpColours), rig.Cells()))
        << '"' << argument << '"';
    EXPECT_EQ(rig.pc.DosServices().GetIntVec(5), rig.ctx.savedVector5) << argument;
  }
}

// Gives the full screen with the empty frame and the adapter line. nameLine must fill exactly 68
// cells: 4 blanks and 68 cells make up the 72 between the side bars, and 3 + 1 + 72 + 1 + 3 = 80.
std::vector<std::string> MonitorQuestionRows(const std::string& nameLine) {
  const std::string side = "   ║" + std::string(72, ' ') + "║   ";
  std::vector<std::string> rows(golden::kRows, std::string(80, ' '));
  rows[2] = "   ╔" + [] {
    std::string line;
    // The line character has several bytes in UTF-8, so it is appended as a string; the
    // std::string fill constructor repeats a single char.
    for (int i = 0; i < 72; ++i) line += "═";
    return line;
  }() + "╗   ";
  // r is a screen row counted from 1, the vector counts from 0: the sides fill rows 4 to 15,
  // between the top edge in row 3 and the bottom edge in row 16.
  for (int r = 4; r <= 15; ++r) rows[static_cast<std::size_t>(r - 1)] = side;
  rows[15] = rows[2];
  rows[15].replace(rows[15].find("╔"), std::string("╔").size(), "╚");
  rows[15].replace(rows[15].find("╗"), std::string("╗").size(), "╝");
  rows[4] = "   ║    " + nameLine + "║   ";
  return rows;
}

TEST(AskMonitorType, QuestionWithBlinkingLettersAndTheAnswer) {
  struct Case {
    const char* keys;
    bool monochrome;
  };
  // Keys other than the two letters are passed over: "x 1 <Enter> m" is answered by its last key.
  for (const Case c : {Case{"f", false}, Case{"M", true}, Case{"x 1 <Enter> m", true},
                       Case{"F", false}, Case{"<Right>", true}}) {  // Right reads 0 and 77, "M"
    Rig rig(c.keys);
    StartUp(rig);
    charts::AskMonitorType(rig.ctx);
    EXPECT_EQ(rig.ctx.display.monochromeMonitor, c.monochrome) << c.keys;
    // ASSERT leaves the test here, because front() on an empty list below would be undefined.
    ASSERT_FALSE(rig.frontEnd.Snapshots().empty());
    auto rows =
        MonitorQuestionRows("Der aktuelle Modus der Grafikkarte ist vom Typ : VGA                ");
    rows[6] = "   ║                Was für ein Monitor ist angeschlossen?                  ║   ";
    rows[9] = "   ║                              (M)onochrom                               ║   ";
    rows[11] = "   ║                              (F)arbe                                   ║   ";
    golden::ExpectedScreen expected(80, rows, kStartUpColours);
    // Bit 7 of a text attribute means blinking, so 0x07 becomes 0x87. Columns and rows count from
    // 1: the bracket stands in column 35 and the letter in 36, and row 10 is rows[9].
    expected.Paint(36, 10, kStartUpColours | 0x80).Paint(36, 12, kStartUpColours | 0x80);
    EXPECT_TRUE(golden::MatchesScreen(expected, rig.frontEnd.Snapshots().front().cells)) << c.keys;
    EXPECT_EQ(rig.pc.TextScreen().cursorStart, 16);
  }
}

TEST(AskMonitorType, MonochromeAdaptersAskNothingAndWaitForAKeyOrTheTime) {
  struct Case {
    Adapter hardware;
    const char* keys;  // the first key is read before; the second is typed during the wait
    std::int64_t waitedMs;
  };
  // With no key the wait runs its full 3825 ms; a key typed during it cuts it short.
  const Case cases[] = {{Adapter::kHerc, "", 3825},
                        {Adapter::kEgaMono, "", 3825},
                        {Adapter::kHerc, "z <Ahead=4> q", 30},
                        {Adapter::kEgaMono, "z <Ahead=2> q", 0}};
  for (const Case& c : cases) {
    Rig rig(c.keys, c.hardware);
    StartUp(rig);
    const bool typesAhead = c.keys[0] != '\0';
    if (typesAhead) {
      // Takes the first key out of the script, so that "q" is the one that arrives during the
      // wait.
      EXPECT_EQ(rig.pc.Keys().ReadKey(), 'z');
    }
    rig.ctx.display.monochromeMonitor = false;
    // Read after StartUp, so that time spent there does not count towards the wait.
    const auto start = rig.pc.Time().NowMs();
    charts::AskMonitorType(rig.ctx);
    EXPECT_EQ(rig.pc.Time().NowMs() - start, c.waitedMs) << c.keys;
    EXPECT_FALSE(rig.ctx.display.monochromeMonitor);
    const auto name = c.hardware == Adapter::kHerc ? "Hercules" : "EGA Mono";
    std::string nameLine = std::string("Der aktuelle Modus der Grafikkarte ist vom Typ : ") + name;
    // Pads to the 68 cells MonitorQuestionRows needs. The text is plain ASCII, so bytes and cells
    // agree.
    nameLine.resize(68, ' ');
    EXPECT_TRUE(golden::MatchesScreen(
        golden::ExpectedScreen(80, MonitorQuestionRows(nameLine), kStartUpColours), rig.Cells()));
    if (typesAhead) {
      ASSERT_TRUE(rig.pc.Keys().KeyPressed()) << "the key stays in the buffer";
      EXPECT_EQ(rig.pc.Keys().ReadKey(), 'q');
    }
  }
}

TEST(ApplyColorScheme, AllFourColumnsOfTheTable) {
  struct Case {
    Adapter hardware;
    bool monochromeMonitor;
    std::array<int, 11> slots;  // colBlack .. colYellow, chartColor1 .. chartBackground
    std::uint8_t attr;
  };
  // The monitor flag matters for VGA but not for EGA Mono, whose two rows are equal. On the
  // monochrome columns black, blue and red fall to 0, while the other text colours share one
  // bright value, 7 or 15 on Hercules.
  const Case cases[] = {
      {Adapter::kVga, false, {0, 1, 2, 3, 4, 15, 14, 1, 2, 3, 15}, 0x70},
      {Adapter::kCga, false, {0, 1, 2, 3, 4, 15, 14, 1, 2, 3, 15}, 0x70},
      {Adapter::kVga, true, {0, 0, 7, 7, 0, 7, 7, 2, 2, 2, 15}, 0x70},
      {Adapter::kEgaMono, false, {0, 0, 7, 7, 0, 7, 7, 1, 1, 1, 0}, 0x70},
      {Adapter::kEgaMono, true, {0, 0, 7, 7, 0, 7, 7, 1, 1, 1, 0}, 0x70},  // adapter first
      {Adapter::kHerc, true, {0, 0, 15, 15, 0, 15, 15, 0, 0, 0, 1}, 0x70},
  };
  for (const Case& c : cases) {
    Rig rig("", c.hardware);
    StartUp(rig);
    rig.ctx.display.monochromeMonitor = c.monochromeMonitor;
    // A value different from the expected 0x70, so the check below passes only if ApplyColorScheme
    // sets the attribute itself.
    rig.pc.Console().SetTextAttr(0x1F);
    charts::ApplyColorScheme(rig.ctx);
    const auto& d = rig.ctx.display;
    // Must keep the order used in the slots of the table above, as the arrays are compared
    // position by position.
    const std::array<int, 11> slots = {
        d.colBlack,  d.colBlue,     d.colGreen,    d.colCyan,     d.colRed,         d.colWhite,
        d.colYellow, d.chartColor1, d.chartColor2, d.chartColor3, d.chartBackground};
    EXPECT_EQ(slots, c.slots) << static_cast<int>(c.hardware) << " " << c.monochromeMonitor;
    EXPECT_EQ(rig.pc.Console().TextAttr(), c.attr);
  }
}

}  // namespace
