/*
 * Checks the rounding, the scaling and the drawing helpers of the charts against pixel positions
 * worked out by hand. The first tests call the arithmetic alone; the others draw on a bench, on
 * VGA or on each adapter in turn, and read the visible page back. The page must be in graphics
 * mode before a helper draws, which DrawingBench sees to; the origin and scale in its display
 * settings decide where a chart point lands.
 */
#include "charts/chart_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/charts/chart_bench.h"

namespace charts_test {
namespace {

TEST(Nearest, RoundsHalvesAwayFromZeroAndHoldsTheChartRange) {
  struct Case {
    double value;
    int expected;
  };
  // Values beyond 16 bits stop at 32767 or -32768, infinity included, and a value that is not a
  // number gives 0. The pair 2.5 and -2.5 tells rounding away from zero from rounding to even or
  // upwards.
  const Case cases[] = {
      {2.5, 3},          {-2.5, -3},
      {2.4999, 2},       {0.5, 1},
      {-0.5, -1},        {159.928, 160},
      {131.2, 131},      {1e12, 32767},
      {-1e12, -32768},   {std::numeric_limits<double>::infinity(), 32767},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(charts::Nearest(c.value), c.expected) << c.value;
}

TEST(ToPixel, ScalesTheWholeWorldValueAndRoundsHalvesAway) {
  EXPECT_EQ(charts::ToPixel(5, 0.5), 3);
  EXPECT_EQ(charts::ToPixel(-5, 0.5), -3);
  EXPECT_EQ(charts::ToPixel(3, 0.5), 2);
  EXPECT_EQ(charts::ToPixel(0, 2.246875), 0);
}

// The worked values: demand chart origin, chart points (7, 160) and (7, 1), box depth, cell (2, 2).
struct WorkedValues {
  Screen screen;
  int x;
  int yBottom;
  int yTop;
  int depth;
  int cellX;
  int cellY;
};

// On VGA with origin (53, 10): x = (7 + 53) * 1.996875 = 119.8, so 120; yBottom = 170 * 1.745 =
// 296.65, so 297; yTop = 11 * 1.745 = 19.2, so 19. Cell (2, 2) starts 8 world units in: 15.975 and
// 13.96, so 16 and 14.
constexpr WorkedValues kWorked[] = {
    {kVga, 120, 297, 19, 12, 16, 14},
    {kCga, 60, 169, 11, 6, 8, 8},
    {kHercules, 135, 295, 19, 13, 18, 14},
};

// A bench in graphics mode with the demand chart's origin and a drawing colour that shows.
struct DrawingBench : ChartBench {
  explicit DrawingBench(const Screen& s) : ChartBench(s) {
    pc.Gfx().SetGraphMode(screen.mode);
    ctx.display.chartOriginX = 53;
    ctx.display.chartOriginY = 10;
    if (screen.driver == platform::graphics_driver::kHercMono) ink = 1;
  }
  int ink = 2;
};

TEST(ChartLine, HitsTheWorkedPixelsOnEveryScreen) {
  for (const WorkedValues& w : kWorked) {
    SCOPED_TRACE(w.screen.name);
    DrawingBench bench(w.screen);
    charts::ChartLine(bench.ctx, 7, 160, 7, 1, bench.ink);
    const Picture pic = bench.Now();
    const int ink = bench.Stored(bench.ink);
    EXPECT_EQ(pic.At(w.x, w.yBottom), ink);
    EXPECT_EQ(pic.At(w.x, w.yTop), ink);
    // Both end rows belong to the line: on VGA 297 - 19 + 1 = 279 pixels, and ink anywhere else
    // would raise the count.
    EXPECT_EQ(pic.Count(0, 0, w.screen.width - 1, w.screen.height - 1, ink), w.yBottom - w.yTop + 1)
        << "exactly the vertical line from one point to the other";
  }
}

TEST(ChartBox, HasTheWorkedCornersAndDepth) {
  for (const WorkedValues& w : kWorked) {
    SCOPED_TRACE(w.screen.name);
    DrawingBench bench(w.screen);
    bench.pc.Gfx().SetColor(bench.ink);
    bench.pc.Gfx().SetFillStyle(platform::kSolidFill, 0);
    charts::ChartBox(bench.ctx, 7, 160, 0, 159);
    const Picture pic = bench.Now();
    const int ink = bench.Stored(bench.ink);
    // The limits start inside out, so the first ink pixel sets all four; with no ink, right and
    // bottom stay -1 and the test fails.
    int left = w.screen.width, right = -1, top = w.screen.height, bottom = -1;
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        if (pic.At(x, y) != ink) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(left, w.x);
    EXPECT_EQ(bottom, w.yBottom);
    // The width is 0, so what lies right of x is the depth alone; the box goes up by as many
    // pixels, on VGA from row 19 to row 7.
    EXPECT_EQ(right, w.x + w.depth);
    EXPECT_EQ(top, w.yTop - w.depth);
  }
}

TEST(MoveToCell, PlacesTextAtTheWorkedCell) {
  for (const WorkedValues& w : kWorked) {
    SCOPED_TRACE(w.screen.name);
    DrawingBench bench(w.screen);
    bench.pc.Gfx().SetColor(bench.ink);
    charts::MoveToCell(bench.ctx, 2, 2);
    bench.pc.Gfx().OutText("K\xDB");
    EXPECT_EQ(bench.Now(), bench.TextAlone(w.cellX, w.cellY, "K\xDB", bench.ink));
  }
}

TEST(ChartPrimitives, WorldCornersAreTheScreenCorners) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    DrawingBench bench(s);
    bench.ctx.display.chartOriginX = 0;
    bench.ctx.display.chartOriginY = 0;
    // A line from a point to itself is one pixel; on VGA 320 * 1.996875 = 639 and 200 * 1.745 =
    // 349.
    charts::ChartLine(bench.ctx, 320, 200, 320, 200, bench.ink);
    charts::ChartLine(bench.ctx, 0, 0, 0, 0, bench.ink);
    const Picture pic = bench.Now();
    EXPECT_EQ(pic.At(s.width - 1, s.height - 1), bench.Stored(bench.ink));
    EXPECT_EQ(pic.At(0, 0), bench.Stored(bench.ink));
    EXPECT_EQ(pic.Count(0, 0, s.width - 1, s.height - 1, bench.Stored(bench.ink)), 2);
  }
}

// The origin is added in world units before scaling: with scale 1.25 the chart point 1 of
// origin 1 is world 2, pixel 3 (2.5 rounded away), not N(1.25) + N(1.25) = 2.
TEST(ChartLine, AddsTheOriginBeforeScaling) {
  DrawingBench bench(kVga);
  bench.ctx.display.chartOriginX = 1;
  bench.ctx.display.chartOriginY = 1;
  bench.ctx.display.xScale = 1.25;
  bench.ctx.display.yScale = 1.25;
  charts::ChartLine(bench.ctx, 1, 1, 1, 1, 4);
  EXPECT_EQ(bench.Now().At(3, 3), 4);
}

// ChartLine leaves its colour set; ChartBar and ChartBox take the caller's settings and change
// none of them.
TEST(ChartPrimitives, DrawWithTheSettingsInForceAndKeepThem) {
  DrawingBench bench(kVga);
  platform::Graphics& gfx = bench.pc.Gfx();
  bench.ctx.display.chartOriginX = 0;
  bench.ctx.display.chartOriginY = 0;
  // With scale 1 and origin 0 chart points are pixels: the front of the box covers x 10 to 30 and
  // y 30 to 50, so (10, 40) is on its edge and (20, 40) inside.
  bench.ctx.display.xScale = 1.0;
  bench.ctx.display.yScale = 1.0;
  charts::ChartLine(bench.ctx, 0, 0, 0, 0, 5);
  gfx.SetFillStyle(platform::kSolidFill, 3);
  charts::ChartBox(bench.ctx, 10, 50, 20, 20);
  charts::ChartBar(bench.ctx, 100, 10, 110, 20);
  // Drawn directly and last, so their colours show what the helpers left set.
  gfx.Line(200, 10, 210, 10);
  gfx.Bar(300, 10, 310, 20);
  const Picture pic = bench.Now();
  EXPECT_EQ(pic.At(10, 40), 5) << "box outline in the drawing colour";
  EXPECT_EQ(pic.At(20, 40), 3) << "box front in the fill";
  EXPECT_EQ(pic.At(105, 15), 3) << "bar in the fill";
  EXPECT_EQ(pic.At(100, 10), 3) << "bar without outline";
  EXPECT_EQ(pic.At(205, 10), 5) << "colour kept";
  EXPECT_EQ(pic.At(305, 15), 3) << "fill kept";
}

}  // namespace
}  // namespace charts_test
