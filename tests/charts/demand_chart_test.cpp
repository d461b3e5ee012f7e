/*
 * Runs the whole demand chart on the bench and judges it by the page copies: the demand line
 * without delivered output at the pause, the finished chart at the first key wait. Most tests
 * share one known day of three hours. A key that leaves the chart must be queued before the call,
 * or the front end reports a failure. Drawing also writes to the day, since it clears the
 * breakdown mark of an hour whose demand is met.
 */
#include "charts/demand_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "charts/chart_primitives.h"
#include "platform/headless/key_script.h"
#include "tests/charts/chart_bench.h"

namespace charts_test {
namespace {

// Keys without a character carry 0 first and are told apart by their scan code, so Alt-M is not
// the letter m.
constexpr platform::KeyPress kAltH{0, 35};
constexpr platform::KeyPress kAltM{0, 50};
const platform::KeyPress kKeyM = platform::PlainKey('m');

// Hour 1 ramps from 1000 to 1100 MW; hour 2 is marked as a breakdown hour but delivers its
// demand (1500.4 rounds to 1500), so the mark goes and the hour ramps; hour 3 is marked and
// falls short of its demand, so its lines all stand at its total of 1000 MW.
void SetKnownDay(core::DayState& day) {
  day.hour = 3;
  const double demand[] = {1000, 1200, 1500, 1400};
  const double total[] = {1000, 1100, 1500.4, 1000};
  for (int i = 0; i <= 3; ++i) {
    day.demand[i] = demand[i];
    day.totalOutput[i] = total[i];
  }
  day.breakdownHour[2] = true;
  day.breakdownHour[3] = true;
}

// Pixel column of a chart x of the demand chart.
int Column(const ChartBench& bench, int x) {
  // 53 and 10 are the demand chart's origin, added before scaling as the chart does. Hour h stands
  // at chart x 7 + 10 * h, so hour 3 is 37 and on VGA pixel 90 * 1.996875 = 179.7, so 180.
  return charts::ToPixel(x + 53, bench.ctx.display.xScale);
}
int Row(const ChartBench& bench, int y) {
  // Power stands at chart y 160 - MW / 20: 1000 MW is 110, on VGA 120 * 1.745 = 209.4, so row 209.
  return charts::ToPixel(y + 10, bench.ctx.display.yScale);
}

int TitleColumn(const ChartBench& bench) {
  // The title is 40 characters of 8 pixels, 320 in all, so on the screens 320 pixels wide it has
  // to begin in column 1. On VGA column 11 is pixel 160, which centres it.
  return bench.screen.driver <= 2 ? 1 : 11;
}
int TitleRow(const ChartBench& bench) {
  return bench.screen.driver <= 2 ? 1 : 2;
}

// Hand-worked pixels on 640 x 350: demand line corners and the tops of the delivered lines.
TEST(DemandChart, DrawsTheKnownDayOnVga) {
  ChartBench bench(kVga);
  SetKnownDay(bench.ctx.day);
  bench.frontEnd.Type(kKeyM);
  charts::ShowDemandChart(bench.ctx, ' ');

  ASSERT_EQ(bench.frontEnd.AtPauses().size(), 1u);
  const Picture& first = bench.frontEnd.AtPauses()[0];
  // Corners of hours 0 to 3 for 1000, 1200, 1500 and 1400 MW; the last is 100 * 1.745 = 174.5,
  // rounded up to 175.
  for (auto [x, y] : {std::pair{120, 209}, {140, 192}, {160, 166}, {180, 175}}) {
    EXPECT_EQ(first.At(x, y), 1) << "demand line at " << x << "," << y;
  }
  EXPECT_EQ(first.Count(0, 0, 639, 349, 3), 0) << "nothing delivered before the pause";

  ASSERT_EQ(bench.frontEnd.AtKeyWaits().size(), 1u);
  const Picture& pic = bench.frontEnd.AtKeyWaits()[0];
  struct Top {
    int x;
    int y;
  };
  // Five lines an hour, 2 chart units or about 4 VGA pixels apart, in a ramp each a fifth further
  // towards the hour's total. Hour 1's first line is at chart x 9 and 1020 MW: y 109 plus origin
  // 10, times 1.745 = 207.7, so 208.
  const Top hour1[] = {{124, 208}, {128, 206}, {132, 204}, {136, 202}, {140, 201}};
  const Top hour2[] = {{144, 194}, {148, 187}, {152, 180}, {156, 173}, {160, 166}};
  const Top hour3[] = {{164, 209}, {168, 209}, {172, 209}, {176, 209}, {180, 209}};
  for (const auto* hour : {hour1, hour2, hour3}) {
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(pic.TopOf(hour[j].x, 0, 349, 3), hour[j].y) << "line at x " << hour[j].x;
      EXPECT_EQ(pic.At(hour[j].x, 297), 3) << "down to the time axis at x " << hour[j].x;
      EXPECT_NE(pic.At(hour[j].x + 1, 250), 3) << "one pixel wide at x " << hour[j].x;
    }
  }
  EXPECT_EQ(pic.At(180, 175), 1) << "the demand line stays above a shortfall";
  // The call that draws the chart clears the mark in the day itself, so whatever reads the day
  // afterwards no longer sees hour 2 as a breakdown.
  EXPECT_FALSE(bench.ctx.day.breakdownHour[2]) << "demand met: the mark is cleared";
  EXPECT_TRUE(bench.ctx.day.breakdownHour[3]) << "a gap keeps the mark";
}

// On every screen: the ramps rise (or fall) line by line, the breakdown hour with a gap stands
// at one level, and the axes, labels, titles and hints have their places and colours.
TEST(DemandChart, LayoutAndSeriesOnEveryScreen) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    ChartBench bench(s);
    SetKnownDay(bench.ctx.day);
    const charts::DisplaySettings d = bench.ctx.display;
    bench.frontEnd.Type(kKeyM);
    charts::ShowDemandChart(bench.ctx, ' ');
    ASSERT_EQ(bench.frontEnd.AtKeyWaits().size(), 1u);
    const Picture& first = bench.frontEnd.AtPauses().at(0);
    const Picture& pic = bench.frontEnd.AtKeyWaits()[0];
    const int c1 = bench.Stored(d.chartColor1);
    const int c3 = bench.Stored(d.chartColor3);

    auto top = [&](int x) { return pic.TopOf(Column(bench, x), 0, s.height - 1, c3); };
    // On Hercules the chart colours are all 0, so the top of a delivered line can't be told from
    // the demand line above it.
    if (s.driver != platform::graphics_driver::kHercMono) {
      for (int j = 1; j < 5; ++j) {
        // A greater row is lower on the screen, so shrinking row numbers mean rising output. Line
        // j of hour 1 stands at chart x 7 + 2 * j.
        EXPECT_GT(top(7 + 2 * j), top(9 + 2 * j)) << "hour 1 rises, line " << j;
        EXPECT_GT(top(17 + 2 * j), top(19 + 2 * j)) << "hour 2 rises, line " << j;
        EXPECT_EQ(top(27 + 2 * j), top(29 + 2 * j)) << "hour 3 in one step, line " << j;
      }
      EXPECT_EQ(top(29), Row(bench, 110)) << "hour 3 at the level of 1000 MW";
    }

    EXPECT_EQ(pic.At(Column(bench, 200), Row(bench, 160)), c1) << "time axis";
    EXPECT_EQ(pic.At(Column(bench, 7), Row(bench, 50)), c1) << "power axis";
    // 2500 MW is 125 units above the time axis. Long ticks reach 4 units from their axis, short
    // ones 2 but not 4, so each short tick is read at both distances.
    EXPECT_EQ(pic.At(Column(bench, 7 + 4), Row(bench, 160 - 125)), c1) << "long tick, 2500 MW";
    EXPECT_NE(pic.At(Column(bench, 7 + 4), Row(bench, 160 - 120)), c1) << "short tick, 2400 MW";
    EXPECT_EQ(pic.At(Column(bench, 7 + 2), Row(bench, 160 - 120)), c1) << "short tick, 2400 MW";
    EXPECT_EQ(pic.At(Column(bench, 47), Row(bench, 164)), c1) << "long tick at hour 4";
    EXPECT_NE(pic.At(Column(bench, 57), Row(bench, 164)), c1) << "short tick at hour 5";
    EXPECT_EQ(pic.At(Column(bench, 57), Row(bench, 162)), c1) << "short tick at hour 5";

    struct Label {
      int column;
      int row;
      const char* text;
    };
    const Label labels[] = {
        {1, 3, "3000MW"}, {1, 9, "2000MW"}, {1, 16, "1000MW"}, {3, 24, "Uhrzeit"}, {13, 24, "4"},
        {18, 24, "8"},    {23, 24, "12"},   {28, 24, "16"},    {33, 24, "20"},     {38, 24, "24"},
    };
    for (const Label& label : labels) {
      ExpectText(bench, pic, label.column, label.row, label.text, d.chartColor2);
    }
    const int tc = TitleColumn(bench);
    const int tr = TitleRow(bench);
    // At the pause the title has a gap where the second curve's name goes; the finished title has
    // it filled in chartColor3, after 16 characters in chartColor1.
    ExpectText(bench, first, tc, tr, "Abgeforderte                    Leistung", d.chartColor1);
    ExpectText(bench, pic, tc, tr, "Abgeforderte u. ", d.chartColor1);
    ExpectText(bench, pic, tc, tr, "bereitgestellte Leistung", d.chartColor3, 16);
    ExpectText(bench, first, 8, 25, "              ", d.chartColor3);
    ExpectText(bench, pic, 8, 25, "(alt-H)ardcopy", d.chartColor3);
    ExpectText(bench, pic, 28, 25, "(M)enu", d.chartColor3);
  }
}

TEST(DemandChart, PausesRingsAndReturnsToTheColourScheme) {
  ChartBench bench(kVga);
  SetKnownDay(bench.ctx.day);
  bench.ctx.pauseMs = 1234;
  bench.ctx.display.colWhite = 99;
  bench.frontEnd.Type(kKeyM);
  charts::ShowDemandChart(bench.ctx, ' ');
  EXPECT_EQ(bench.frontEnd.Pauses(), std::vector<int>{1234});
  EXPECT_EQ(bench.frontEnd.Bells(), 2);
  EXPECT_EQ(bench.pc.Display(), platform::DisplayKind::kText);
  EXPECT_EQ(bench.ctx.display.colWhite, 15) << "colour scheme applied again";
}

// Only a code beginning with m or M leaves; Alt-M ("am") and other keys are ignored, and the
// chart stays as it is.
TEST(DemandChart, KeyLoopLeavesOnMOnly) {
  ChartBench bench(kVga);
  SetKnownDay(bench.ctx.day);
  for (platform::KeyPress key : {platform::PlainKey('x'), kAltM, platform::KeyPress{0, 72},
                                 platform::PlainKey('\r'), platform::PlainKey('M')}) {
    bench.frontEnd.Type(key);
  }
  charts::ShowDemandChart(bench.ctx, ' ');
  const auto& waits = bench.frontEnd.AtKeyWaits();
  // Five waits for five keys: if one of the first four left the chart there would be fewer, and if
  // 'M' did not, the front end would fail the test for want of a key.
  ASSERT_EQ(waits.size(), 5u);
  for (const Picture& pic : waits) EXPECT_TRUE(pic == waits[0]);
}

class RecordingPrinter final : public platform::PrinterSink {
 public:
  bool Writable() override { return true; }
  bool Write(std::span<const std::uint8_t> bytes) override {
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    return true;
  }
  std::vector<std::uint8_t> sent;
};

int Occurrences(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
  int count = 0;
  // The search goes on one byte after each hit, not after the whole part, so overlapping hits
  // count too.
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), part.begin(), part.end())) != bytes.end(); ++it) {
    ++count;
  }
  return count;
}

// A drive directory of its own, removed at the end.
struct TempDrive {
  // The process number in the name keeps test programs that run at the same time out of each
  // other's directory.
  TempDrive()
      : dir(std::filesystem::temp_directory_path() / ("kv_charts_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~TempDrive() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST(DemandChart, EachAltHPrintsTheUnchangedChart) {
  TempDrive drive;
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // bench starts on the drive.
  std::ofstream(drive.dir / "DRUCKER.KFG", std::ios::binary) << "\x09\x40\x33\x18\x4C\xFF";
  auto printer = std::make_shared<RecordingPrinter>();
  platform::PcConfig config;
  config.drives[2] = drive.dir;
  config.startDrive = 2;
  config.printer = printer;
  ChartBench bench(kVga, config);
  SetKnownDay(bench.ctx.day);
  for (platform::KeyPress key : {kAltH, kAltH, kKeyM}) bench.frontEnd.Type(key);
  charts::ShowDemandChart(bench.ctx, ' ');
  const auto& waits = bench.frontEnd.AtKeyWaits();
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(waits[2] == waits[0]) << "printing leaves the chart as it is";
  EXPECT_EQ(Occurrences(printer->sent, {27, 64, 7}), 2) << "two closing sequences";
}

TEST(DemandChart, HourZeroStillPausesAndCompletes) {
  ChartBench bench(kVga);
  SetKnownDay(bench.ctx.day);
  bench.ctx.day.hour = 0;
  bench.frontEnd.Type(kKeyM);
  charts::ShowDemandChart(bench.ctx, ' ');
  ASSERT_EQ(bench.frontEnd.AtKeyWaits().size(), 1u);
  const Picture& pic = bench.frontEnd.AtKeyWaits()[0];
  EXPECT_EQ(bench.frontEnd.Pauses().size(), 1u);
  EXPECT_NE(pic.At(140, 192), 1) << "no demand line";
  ExpectText(bench, pic, 8, 25, "(alt-H)ardcopy", 3);
  ExpectText(bench, pic, 11, 2, "bereitgestellte Leistung", 3, 16);
  // The area leaves out the title above and the hints below, which hold colour 3 even on an empty
  // chart.
  EXPECT_EQ(pic.Count(100, 30, 639, 296, 3), 0) << "nothing delivered";
  EXPECT_TRUE(bench.ctx.day.breakdownHour[2]) << "marks of later hours untouched";
}

TEST(DemandChart, WholeDayReachesHour24) {
  ChartBench bench(kVga);
  core::DayState& day = bench.ctx.day;
  day.hour = 24;
  for (int i = 0; i <= 24; ++i) {
    day.demand[i] = 1000;
    day.totalOutput[i] = 1000;
  }
  day.demand[24] = 2000;
  day.totalOutput[24] = 1500;
  bench.frontEnd.Type(kKeyM);
  charts::ShowDemandChart(bench.ctx, ' ');
  const Picture& pic = bench.frontEnd.AtKeyWaits().at(0);
  // Hour 24 at chart x 247: pixel N(300 * 1.996875) = 599; 2000 MW at y 60: N(70 * 1.745) = 122;
  // 1500 MW at y 85: N(95 * 1.745) = 166.
  EXPECT_EQ(pic.At(599, 122), 1) << "demand line ends at hour 24";
  EXPECT_EQ(pic.TopOf(599, 0, 349, 3), 166) << "delivered output up to hour 24";
  EXPECT_EQ(pic.Count(601, 100, 639, 296, 3), 0) << "nothing beyond hour 24";
}

// A loaded day may hold any real of the file's range (up to 1.7e38): values far off the chart
// are cut off at the screen's edges, and a total far above a demand that is itself off the
// chart still falls short of it, so the hour keeps its breakdown mark.
TEST(DemandChart, ValuesFarOffTheChartAreCutAtTheEdges) {
  ChartBench bench(kVga);
  core::DayState& day = bench.ctx.day;
  day.hour = 3;
  // Hours 1 and 3 carry the extreme values, hours 0 and 2 ordinary ones, so the lines run off the
  // chart and come back.
  day.demand = {1000, 1.7e38, 1000, 40000};
  day.totalOutput = {1000, -1.7e38, 1000, 1.7e38};
  day.breakdownHour[3] = true;
  bench.frontEnd.Type(kKeyM);
  charts::ShowDemandChart(bench.ctx, ' ');
  const Picture& pic = bench.frontEnd.AtKeyWaits().at(0);
  EXPECT_GT(pic.Count(120, 0, 140, 0, 1), 0) << "the demand line leaves at the top";
  EXPECT_EQ(pic.At(128, 349), 3) << "a total far below 0 reaches the bottom edge";
  EXPECT_EQ(pic.At(164, 0), 3) << "a marked hour stands at a total far above the axis";
  EXPECT_TRUE(day.breakdownHour[3]) << "40000 MW demanded, far more delivered";
}

TEST(DemandChart, TypicalCurveReturnsAtOnceInGraphicsMode) {
  // Not among kScreens: it is 320 pixels wide like CGA but has driver 2, the other value that
  // TitleColumn and TitleRow treat as narrow.
  const Screen mcga{"MCGA", platform::Adapter::kMcga, 2, 2, 320, 200};
  for (const Screen& s : {kVga, kCga, kHercules, mcga}) {
    SCOPED_TRACE(s.name);
    ChartBench bench(s);
    SetKnownDay(bench.ctx.day);
    const charts::DisplaySettings d = bench.ctx.display;
    // No key is queued: with 'M' the chart must return without waiting, still in graphics mode,
    // and a wait would fail the test.
    charts::ShowDemandChart(bench.ctx, 'M');
    EXPECT_EQ(bench.pc.Display(), platform::DisplayKind::kGraphics);
    EXPECT_TRUE(bench.frontEnd.Pauses().empty());
    EXPECT_EQ(bench.frontEnd.Bells(), 0);
    const Picture pic = bench.Now();
    ExpectText(bench, pic, TitleColumn(bench), TitleRow(bench),
               " Typischer Verlauf einer Tageslastkurve ", d.chartColor2);
    ExpectText(bench, pic, 28, 25, "(M)enu", d.chartColor3);
    ExpectText(bench, pic, 8, 25, "              ", d.chartColor3);
    // Hour 3 at 1400 MW: chart x 37 and y 160 - 70 = 90.
    EXPECT_EQ(pic.At(Column(bench, 37), Row(bench, 90)), bench.Stored(d.chartColor1))
        << "demand line drawn";
    EXPECT_TRUE(bench.ctx.day.breakdownHour[2]) << "no delivered output, no marks cleared";
  }
}

}  // namespace
}  // namespace charts_test
