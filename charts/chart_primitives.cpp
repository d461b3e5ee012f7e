/*
 * Turns world coordinates into pixels for lines, bars, boxes and text, so that one layout fits
 * adapters of different resolution. Chart points are shifted by the chart origin, whereas text
 * cells count from the screen corner and ignore it. Scale and origin are read from the display
 * settings at each call, so both must be set before drawing.
 */
#include "charts/chart_primitives.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/cp437.h"

namespace charts {
namespace {

constexpr int kCellUnits = 8;
constexpr double kBoxDepthUnits = 6.0;
constexpr int kHercWidth = 720;
constexpr int kHercHeight = 348;

int PixelX(const DisplaySettings& display, int x) {
  // A single rounding covers origin and point together: x 7 with origin 53 and scale 2.0 gives
  // pixel 120.
  return ToPixel(x + display.chartOriginX, display.xScale);
}

int PixelY(const DisplaySettings& display, int y) {
  return ToPixel(y + display.chartOriginY, display.yScale);
}

}  // namespace

int Nearest(double value) {
  constexpr double kLow = std::numeric_limits<std::int16_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
  // Both range tests below are false for NaN, and casting one to int is undefined, so it leaves
  // first.
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // The limits are tested on the double, since casting an out-of-range double to int is undefined;
  // 40000.0 gives 32767.
  if (rounded < kLow) return static_cast<int>(kLow);
  if (rounded > kHigh) return static_cast<int>(kHigh);
  return static_cast<int>(rounded);
}

int ToPixel(int world, double scale) {
  return static_cast<int>(std::round(static_cast<double>(world) * scale));
}

void MoveToCell(ui::ProgramContext& ctx, int column, int row) {
  const int x = ToPixel((column - 1) * kCellUnits, ctx.display.xScale);
  const int y = ToPixel((row - 1) * kCellUnits, ctx.display.yScale);
  ctx.pc.Gfx().MoveTo(x, y);
}

void WriteChartText(ui::ProgramContext& ctx, std::string_view utf8) {
  ctx.pc.Gfx().OutText(platform::Cp437(utf8));
}

void WriteAtCell(ui::ProgramContext& ctx, int column, int row, std::string_view utf8) {
  MoveToCell(ctx, column, row);
  WriteChartText(ctx, utf8);
}

void LightHerculesScreen(ui::ProgramContext& ctx) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  gfx.SetFillStyle(platform::kSolidFill, 1);
  // The corners are inclusive, hence the minus one. The fill stays in force for later boxes until
  // another is set.
  gfx.Bar(0, 0, kHercWidth - 1, kHercHeight - 1);
}

void ChartLine(ui::ProgramContext& ctx, int x1, int y1, int x2, int y2, int color) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  gfx.SetColor(color);
  const int px1 = PixelX(ctx.display, x1);
  const int py1 = PixelY(ctx.display, y1);
  const int px2 = PixelX(ctx.display, x2);
  const int py2 = PixelY(ctx.display, y2);
  gfx.Line(px1, py1, px2, py2);
}

void ChartBar(ui::ProgramContext& ctx, int x1, int y1, int x2, int y2) {
  const int px1 = PixelX(ctx.display, x1);
  const int py1 = PixelY(ctx.display, y1);
  const int px2 = PixelX(ctx.display, x2);
  const int py2 = PixelY(ctx.display, y2);
  ctx.pc.Gfx().Bar(px1, py1, px2, py2);
}

void ChartBox(ui::ProgramContext& ctx, int x, int y, int width, int height) {
  const int px1 = PixelX(ctx.display, x);
  const int py1 = PixelY(ctx.display, y);
  const int px2 = PixelX(ctx.display, x + width);
  // Pixel rows count downwards, so the top is at y minus height: 161 and 38 give 123.
  const int py2 = PixelY(ctx.display, y - height);
  const int depth = static_cast<int>(std::round(kBoxDepthUnits * ctx.display.xScale));
  ctx.pc.Gfx().Bar3D(px1, py1, px2, py2, depth, true);
}

}  // namespace charts
