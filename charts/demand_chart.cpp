/*
 * Draws the day's demand as a line over 24 hours and, in the full variant, the delivered output as
 * vertical lines standing on the time axis. ShowDemandChart sets the chart origin and the graphics
 * mode first, because the drawing steps depend on them. The full variant then pauses, completes
 * the title, adds the output lines and waits for the menu key. Drawing the output also changes the
 * day, since it clears the breakdown flag of hours whose demand was met.
 */
#include "charts/demand_chart.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "charts/chart_primitives.h"
#include "charts/display_setup.h"
#include "printer/hard_copy.h"
#include "printer/read_key_code.h"

namespace charts {
namespace {

constexpr int kOriginX = 53;
constexpr int kOriginY = 10;
constexpr int kTimeAxisY = 160;
constexpr int kPowerAxisX = 7;
// 1000 MW are 50 units, so the 32 marks of the power axis, 5 units apart, stand for 100 MW each
// and reach 3200 MW.
constexpr double kUnitsPerMw = 0.05;

struct CellText {
  int column;
  int row;
  const char* text;
};

bool IsTypicalCurve(char variant) {
  // Only the capital letter counts; 'm' selects the full chart.
  return variant == 'M';
}

int HourX(int hour) {
  return 10 * hour + kPowerAxisX;
}

void RingBell(ui::ProgramContext& ctx) {
  ctx.pc.Console().Write('\a');
}

void MoveToTitle(ui::ProgramContext& ctx) {
  const int driver = ctx.display.graphDriver;
  if (driver == platform::graphics_driver::kCga || driver == platform::graphics_driver::kMcga) {
    MoveToCell(ctx, 1, 1);
  } else {
    MoveToCell(ctx, 11, 2);
  }
}

void DrawAxes(ui::ProgramContext& ctx) {
  const int color = ctx.display.chartColor1;
  ChartLine(ctx, kPowerAxisX, kTimeAxisY, 255, kTimeAxisY, color);
  ChartLine(ctx, kPowerAxisX, kTimeAxisY, kPowerAxisX, 1, color);
  for (int h = 1; h <= 24; ++h) {
    const int length = h % 4 == 0 ? 4 : 2;
    ChartLine(ctx, HourX(h), kTimeAxisY + length, HourX(h), kTimeAxisY - length, color);
  }
  for (int k = 1; k <= 32; ++k) {
    const int length = k % 5 == 0 ? 4 : 2;
    const int y = kTimeAxisY - 5 * k;
    ChartLine(ctx, kPowerAxisX - length, y, kPowerAxisX + length, y, color);
  }
}

void DrawLabels(ui::ProgramContext& ctx) {
  // These cells do not follow the chart origin, so moving the origin means choosing new cells.
  // Hour 4 lies at world 53 + 47 = 100, the middle of column 13, which spans 96 to 104.
  static constexpr CellText kLabels[] = {
      {1, 3, "3000MW"}, {1, 9, "2000MW"}, {1, 16, "1000MW"}, {3, 24, "Uhrzeit"}, {13, 24, "4"},
      {18, 24, "8"},    {23, 24, "12"},   {28, 24, "16"},    {33, 24, "20"},     {38, 24, "24"},
  };
  ctx.pc.Gfx().SetColor(ctx.display.chartColor2);
  for (const CellText& label : kLabels) WriteAtCell(ctx, label.column, label.row, label.text);
}

int DemandY(double demand) {
  return kTimeAxisY - Nearest(demand * kUnitsPerMw);
}

void DrawDemandLine(ui::ProgramContext& ctx) {
  const core::DayState& day = ctx.day;
  // Entry 0 supplies the left end of the first segment; with day.hour at 0 nothing is drawn.
  for (int i = 1; i <= day.hour; ++i) {
    ChartLine(ctx, HourX(i - 1), DemandY(day.demand[i - 1]), HourX(i), DemandY(day.demand[i]),
              ctx.display.chartColor1);
  }
}

// The first title leaves blanks that the second one fills; "Leistung" stays in its place.
void CompleteTitle(ui::ProgramContext& ctx) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  // Both titles must start at the same cell and put 32 characters before "Leistung": 12 + 20 in
  // the first, 16 + 15 + 1 here.
  MoveToTitle(ctx);
  gfx.SetColor(ctx.display.chartColor1);
  WriteChartText(ctx, "Abgeforderte u. ");
  gfx.SetColor(ctx.display.chartColor3);
  WriteChartText(ctx, "bereitgestellte");
  WriteChartText(ctx, " Leistung");
  gfx.SetColor(ctx.display.chartColor1);
  RingBell(ctx);
}

// Compared in whole MW as reals, not as chart coordinates: a loaded day may hold values far
// beyond the chart's range, which must not pass for equal.
bool DeliversDemand(double demand, double total) {
  return std::round(demand) == std::round(total);
}

// Five lines per hour. After a breakdown the total changes in one step at the start of the
// hour, otherwise the lines ramp from the previous hour's total to this hour's.
void DrawDeliveredOutput(ui::ProgramContext& ctx) {
  core::DayState& day = ctx.day;
  for (int i = 1; i <= day.hour; ++i) {
    // The flag is cleared before the step is chosen, so an hour that meets its demand ramps. The
    // change stays in the day after the chart is left.
    if (DeliversDemand(day.demand[i], day.totalOutput[i])) day.breakdownHour[i] = false;
    const double a = day.totalOutput[i - 1];
    const double b = day.totalOutput[i];
    for (int j = 1; j <= 5; ++j) {
      const double step = day.breakdownHour[i] ? 5.0 : j;
      const int x = HourX(i - 1) + 2 * j;
      const int y = Nearest((kTimeAxisY - a * kUnitsPerMw) + ((a - b) * step) * 0.01);
      ChartLine(ctx, x, kTimeAxisY, x, y, ctx.display.chartColor3);
    }
  }
}

void WaitForMenuKey(ui::ProgramContext& ctx) {
  for (;;) {
    const std::string code = printer::ReadKeyCode(ctx.pc.Keys());
    if (code == "ah") printer::HardCopy(ctx, static_cast<std::uint16_t>(ctx.display.graphDriver));
    // An empty code reads as a null character here and is passed over; after a hard copy the wait
    // goes on.
    if (code[0] == 'm' || code[0] == 'M') return;
  }
}

}  // namespace

void ShowDemandChart(ui::ProgramContext& ctx, char variant) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  ctx.display.chartOriginX = kOriginX;
  ctx.display.chartOriginY = kOriginY;
  gfx.SetGraphMode(ctx.display.graphMode);
  if (ctx.display.graphDriver == platform::graphics_driver::kHercMono) LightHerculesScreen(ctx);
  gfx.SetBkColor(ctx.display.chartBackground);
  MoveToTitle(ctx);
  if (IsTypicalCurve(variant)) {
    gfx.SetColor(ctx.display.chartColor2);
    WriteChartText(ctx, " Typischer Verlauf einer Tageslastkurve ");
    gfx.SetColor(ctx.display.chartColor3);
    WriteAtCell(ctx, 28, 25, "(M)enu");
  } else {
    gfx.SetColor(ctx.display.chartColor1);
    WriteChartText(ctx, "Abgeforderte");
    WriteChartText(ctx, "                    Leistung");
    RingBell(ctx);
  }
  DrawAxes(ctx);
  DrawLabels(ctx);
  DrawDemandLine(ctx);
  if (IsTypicalCurve(variant)) return;

  // The demand line stands alone for this pause before the delivered output is drawn.
  ctx.pc.Time().Delay(ctx.pauseMs);
  CompleteTitle(ctx);
  DrawDeliveredOutput(ctx);
  gfx.SetColor(ctx.display.chartColor3);
  WriteAtCell(ctx, 8, 25, "(alt-H)ardcopy");
  WriteAtCell(ctx, 28, 25, "(M)enu");
  WaitForMenuKey(ctx);
  gfx.RestoreCrtMode();
  ApplyColorScheme(ctx);
}

}  // namespace charts
