#include "charts/plant_output_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "charts/chart_primitives.h"
#include "platform/headless/key_script.h"
#include "tests/charts/chart_bench.h"

namespace charts_test {
namespace {

const platform::KeyPress kKeyM = platform::PlainKey('m');

// Hour 7: PS pumps 240 MW, GT delivers 0.5 MW and GA 0.6 MW, K1 regulates with 300 MW, K2
// delivers 400 MW, KE is out of service. GT is marked as regulating too, which must not give its
// 0.5 MW a bar. Start-up times of one and two digits.
void SetKnownHour(core::DayState& day) {
  day.hour = 7;
  auto& out = day.output[7];
  out[core::kPS] = -240;
  out[core::kGT] = 0.5;
  out[core::kGA] = 0.6;
  out[core::kK1] = 300;
  out[core::kK2] = 400;
  day.autoActive[7][core::kK1] = true;
  day.autoActive[7][core::kGT] = true;
  day.outOfService[7][core::kKE] = true;
  day.startUpLeft[core::kGT] = 3;
  day.startUpLeft[core::kK1] = 12;
  day.startUpLeft[core::kKE] = 5;
}

// A bar's pixels, from chart x1..x2 and chart y1 (upper) to y2 (lower), origin 46, 10.
struct Area {
  int x1, y1, x2, y2;
};

Area BarArea(const ChartBench& bench, int x1, int yTop, int x2, int yBottom) {
  const auto& d = bench.ctx.display;
  return {charts::ToPixel(x1 + 46, d.xScale), charts::ToPixel(yTop + 10, d.yScale),
          charts::ToPixel(x2 + 46, d.xScale), charts::ToPixel(yBottom + 10, d.yScale)};
}

enum class Look { kBackslash, kSlash, kCheckerboard, kOther };

// The look of one fill pattern inside the area, whatever its alignment, from the neighbours of
// its lit pixels: none to the right, and the next one down-right (backslash), up-right (slash)
// or both (checkerboard). kOther also for an area with nothing lit.
Look LookOf(const Picture& pic, const Area& a, int ink) {
  bool any = false, allDown = true, allUp = true, noneDown = true, noneUp = true;
  for (int y = a.y1 + 1; y < a.y2; ++y) {
    for (int x = a.x1 + 1; x < a.x2; ++x) {
      if (pic.At(x, y) != ink) continue;
      if (pic.At(x + 1, y) == ink) return Look::kOther;
      any = true;
      const bool down = pic.At(x + 1, y + 1) == ink;
      const bool up = pic.At(x + 1, y - 1) == ink;
      allDown = allDown && down;
      allUp = allUp && up;
      noneDown = noneDown && !down;
      noneUp = noneUp && !up;
    }
  }
  if (!any) return Look::kOther;
  if (allDown && allUp) return Look::kCheckerboard;
  if (allDown && noneUp) return Look::kBackslash;
  if (allUp && noneDown) return Look::kSlash;
  return Look::kOther;
}

TEST(PlantOutputChart, DrawsTheKnownHourOnEveryScreen) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    ChartBench bench(s);
    SetKnownHour(bench.ctx.day);
    const charts::DisplaySettings d = bench.ctx.display;
    bench.frontEnd.Type(kKeyM);
    charts::ShowPlantOutputChart(bench.ctx);
    ASSERT_EQ(bench.frontEnd.AtKeyWaits().size(), 1u);
    const Picture& pic = bench.frontEnd.AtKeyWaits()[0];
    const int c1 = bench.Stored(d.chartColor1);
    const int c2 = bench.Stored(d.chartColor2);
    const bool herc = s.driver == platform::graphics_driver::kHercMono;

    // PS pumping 240 MW: y from 160 up to N(160 - 28.8) = 131 in the left box, hatched "\".
    const Area pumping = BarArea(bench, 13, 131, 31, 160);
    const Area abovePumping = BarArea(bench, 13, 120, 31, 130);
    if (!herc) {
      EXPECT_EQ(LookOf(pic, pumping, c2), Look::kBackslash);
      EXPECT_EQ(pic.Count(abovePumping.x1 + 1, abovePumping.y1, abovePumping.x2 - 1,
                          abovePumping.y2 - 1, c2),
                0)
          << "the pumping bar ends at 240 MW";
    }
    // On Hercules every chart colour is 0 and so are a pattern's 0-bits: the bars are solid
    // dark on the lit box fronts.
    if (herc) {
      EXPECT_EQ(pic.Count(pumping.x1, pumping.y1, pumping.x2, pumping.y2, 0),
                (pumping.x2 - pumping.x1 + 1) * (pumping.y2 - pumping.y1 + 1));
      EXPECT_EQ(pic.Count(abovePumping.x1 + 1, abovePumping.y1, abovePumping.x2 - 1,
                          abovePumping.y2 - 1, 0),
                0);
    }
    // Below the top of the generating box (161 - 74 = 87) its front stays as it was.
    const Area generating = BarArea(bench, 41, 90, 59, 160);
    EXPECT_EQ(pic.Count(generating.x1, generating.y1, generating.x2, generating.y2 - 1, c1), 0)
        << "no generating bar";

    // K1 regulates: a checkerboard; K2 is hatched "/".
    const Area k1 = BarArea(bench, 24 * 5 + 17, 124, 24 * 5 + 35, 160);
    const Area k2 = BarArea(bench, 24 * 6 + 17, 112, 24 * 6 + 35, 160);
    if (!herc) {
      EXPECT_EQ(LookOf(pic, k1, c1), Look::kCheckerboard);
      EXPECT_EQ(pic.At(k1.x1 + 4, k1.y1 + 4) == c1, pic.At(k1.x1 + 5, k1.y1 + 5) == c1);
      EXPECT_EQ(LookOf(pic, k2, c1), Look::kSlash);
    }
    for (const Area& bar : {k1, k2}) {
      EXPECT_GT(pic.Count(bar.x1, bar.y1, bar.x2, bar.y1 + 3, c1), 0) << "bar reaches its top";
    }

    // 0.5 MW: no bar; 0.6 MW: one row at y 160. On Hercules the box fronts there are lit.
    const Area gt = BarArea(bench, 24 * 2 + 17, 150, 24 * 2 + 35, 160);
    const Area ga = BarArea(bench, 24 * 3 + 17, 150, 24 * 3 + 35, 160);
    EXPECT_EQ(pic.Count(gt.x1, gt.y1, gt.x2, gt.y2, c1), 0) << "0.5 MW draws nothing";
    EXPECT_GT(pic.Count(ga.x1, ga.y2, ga.x2, ga.y2, c1), 0) << "0.6 MW: the row at y 160";
    EXPECT_EQ(pic.Count(ga.x1, ga.y1, ga.x2, ga.y2 - 1, c1), 0) << "0.6 MW: only that row";

    ExpectText(bench, pic, 8, 1, "Kraftwerksleistung um   7 Uhr ", d.chartColor2);
    ExpectText(bench, pic, 1, 24, "Anlaufzeit", d.chartColor2);
    ExpectText(bench, pic, 12, 24, "0", d.chartColor2);
    ExpectText(bench, pic, 14, 24, "  3", d.chartColor2);
    ExpectText(bench, pic, 23, 24, "  12", d.chartColor2);
    ExpectText(bench, pic, 32, 24, " ??", d.chartColor2);
    ExpectText(bench, pic, 37, 24, "0", d.chartColor2);
    struct Label {
      int column;
      int row;
      const char* text;
    };
    const Label labels[] = {
        {2, 4, "1200"},  {2, 7, "1000"}, {2, 10, " 800"}, {2, 13, " 600"}, {2, 16, " 400"},
        {2, 19, " 200"}, {2, 2, " MW "}, {9, 23, "-"},    {13, 23, "+"},   {11, 23, "PS"},
        {15, 23, "GT"},  {18, 23, "GA"}, {21, 23, "OE"},  {24, 23, "K1"},  {27, 23, "K2"},
        {30, 23, "K3"},  {33, 23, "KE"}, {36, 23, "LW"},
    };
    for (const Label& label : labels) {
      ExpectText(bench, pic, label.column, label.row, label.text, d.chartColor2);
    }
    ExpectText(bench, pic, 34, 25, "(M)enu", d.chartColor3);

    // Axes and ticks in chartColor1, box outlines in chartColor2.
    const auto px = [&](int x) { return charts::ToPixel(x + 46, d.xScale); };
    const auto py = [&](int y) { return charts::ToPixel(y + 10, d.yScale); };
    EXPECT_EQ(pic.At(px(4), py(80)), c1) << "left axis";
    EXPECT_EQ(pic.At(px(260), py(80)), c1) << "right axis";
    EXPECT_EQ(pic.At(px(1), py(161 - 12 * 13)), c1) << "top tick, left";
    EXPECT_EQ(pic.At(px(263), py(161 - 12 * 13)), c1) << "top tick, right";
    EXPECT_EQ(pic.At(px(208), py(161 - 146)), c2) << "top of the KE box";
    EXPECT_EQ(pic.At(px(232), py(161 - 7)), c2) << "top of the LW box";
    EXPECT_EQ(bench.frontEnd.Bells(), 1);
  }
}

// The PS generating bar is hatched, or a checkerboard when PS regulates.
TEST(PlantOutputChart, PumpedStorageGenerating) {
  for (bool regulating : {false, true}) {
    SCOPED_TRACE(regulating ? "regulating" : "planned");
    ChartBench bench(kVga);
    bench.ctx.day.hour = 3;
    bench.ctx.day.output[3][core::kPS] = 500;
    bench.ctx.day.autoActive[3][core::kPS] = regulating;
    bench.frontEnd.Type(kKeyM);
    charts::ShowPlantOutputChart(bench.ctx);
    const Picture& pic = bench.frontEnd.AtKeyWaits().at(0);
    const Area bar = BarArea(bench, 41, 100, 59, 160);  // N(160 - 60) = 100
    EXPECT_EQ(LookOf(pic, bar, 1), regulating ? Look::kCheckerboard : Look::kSlash);
    EXPECT_GT(pic.Count(bar.x1, bar.y1, bar.x2, bar.y1 + 3, 1), 0) << "up to 500 MW";
    EXPECT_EQ(pic.Count(bar.x1 + 1, bar.y1 - 8, bar.x2 - 1, bar.y1 - 2, 1), 0) << "no higher";
    const Area pumping = BarArea(bench, 13, 120, 31, 160);
    EXPECT_EQ(pic.Count(pumping.x1 + 1, pumping.y1, pumping.x2 - 1, pumping.y2 - 1, 2), 0);
  }
}

TEST(PlantOutputChart, TitleShowsTheHourInTwoPlaces) {
  const std::pair<int, const char*> cases[] = {
      {0, "Kraftwerksleistung um   0 Uhr "},
      {24, "Kraftwerksleistung um  24 Uhr "},
  };
  for (const auto& [hour, title] : cases) {
    ChartBench bench(kCga);
    bench.ctx.day.hour = static_cast<std::int8_t>(hour);
    bench.frontEnd.Type(kKeyM);
    charts::ShowPlantOutputChart(bench.ctx);
    ExpectText(bench, bench.frontEnd.AtKeyWaits().at(0), 8, 1, title, 2);
  }
}

// EGA, EGAMono and VGA build the chart on the hidden page: when the bell rings after the
// title, the visible page is still empty. The other adapters draw in sight.
TEST(PlantOutputChart, BuildsOutOfSightWhereThereIsASecondPage) {
  const Screen ega{"EGA", platform::Adapter::kEga, 3, 1, 640, 350};
  const Screen egaMono{"EGAMono", platform::Adapter::kEgaMono, 5, 3, 640, 350};
  const Screen hidden[] = {kVga, ega, egaMono};
  for (const Screen& s : hidden) {
    SCOPED_TRACE(s.name);
    ChartBench bench(s);
    bench.frontEnd.Type(kKeyM);
    charts::ShowPlantOutputChart(bench.ctx);
    const Picture& atBell = bench.frontEnd.AtBells().at(0);
    EXPECT_EQ(atBell.Count(0, 0, s.width - 1, s.height - 1, 0), s.width * s.height);
    EXPECT_NE(bench.frontEnd.AtKeyWaits().at(0), atBell) << "finished chart shown";
  }
  // Hercules has a second page too, EGA64 has none in its mode: both draw in sight.
  const Screen mcga{"MCGA", platform::Adapter::kMcga, 2, 2, 320, 200};
  const Screen ega64{"EGA64", platform::Adapter::kEga64, 4, 1, 640, 350};
  for (const Screen& s : {kCga, mcga, ega64, kHercules}) {
    SCOPED_TRACE(s.name);
    ChartBench bench(s);
    bench.frontEnd.Type(kKeyM);
    charts::ShowPlantOutputChart(bench.ctx);
    ExpectText(bench, bench.frontEnd.AtBells().at(0), 8, 1, "Kraftwerksleistung um   0 Uhr ",
               bench.ctx.display.chartColor2);
  }
}

// Only m or M closes; Alt-H does nothing. The chart returns to text mode and leaves the colour
// slots alone.
TEST(PlantOutputChart, ClosesOnMOnly) {
  ChartBench bench(kVga);
  bench.ctx.display.colWhite = 99;
  for (platform::KeyPress key :
       {platform::KeyPress{0, 35}, platform::PlainKey('x'), platform::PlainKey('M')}) {
    bench.frontEnd.Type(key);
  }
  charts::ShowPlantOutputChart(bench.ctx);
  EXPECT_EQ(bench.frontEnd.AtKeyWaits().size(), 3u);
  EXPECT_EQ(bench.pc.Display(), platform::DisplayKind::kText);
  EXPECT_EQ(bench.ctx.display.colWhite, 99);
}

}  // namespace
}  // namespace charts_test
