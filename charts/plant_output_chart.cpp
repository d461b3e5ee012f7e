/*
 * Shows the output of the plants in the current hour as bars inside boxes whose height marks each
 * plant's capacity. ShowPlantOutputChart sets the origin and graphics mode, prepares the pages or
 * the lit Hercules screen, and then draws from the title to the bars. The boxes must come before
 * the bars, because a box fills its front face and would cover a bar already there. On adapters
 * with a hidden page the finished picture appears in one step at the end.
 */
#include "charts/plant_output_chart.h"

#include <array>
#include <string>

#include "charts/chart_primitives.h"

namespace charts {
namespace {

constexpr int kOriginX = 46;
constexpr int kOriginY = 10;
constexpr int kBaseY = 161;  // axes and boxes
constexpr int kBarY = 160;   // bars stand one unit above the base line
// 100 MW are 12 units, the distance between two marks of the axes, so the 13 marks reach 1300 MW.
constexpr double kUnitsPerMw = 0.12;
// An output of 0.5 MW or less leaves the box of the plants from GT to LW empty.
constexpr double kLeastBarMw = 0.5;
constexpr int kBoxWidth = 20;

constexpr platform::FillPattern kHatchBackslash = {0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11, 0x88};
constexpr platform::FillPattern kHatchSlash = {0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44};
constexpr platform::FillPattern kHalftone = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

struct CellText {
  int column;
  int row;
  const char* text;
};

struct Box {
  int x;
  int height;
};

// Left to right: PS pumping, PS generating, then GT to LW. A box is 2 units plus 0.12 units per
// MW of the plant's capacity high.
constexpr std::array<Box, 10> kBoxes = {{
    {12, 51},
    {40, 74},
    {64, 38},
    {88, 38},
    {112, 38},
    {136, 38},
    {160, 74},
    {184, 74},
    {208, 146},
    {232, 7},
}};

bool UsesHiddenPage(int driver) {
  namespace gd = platform::graphics_driver;
  // EGA64 is not among them and draws on the page in view.
  return driver == gd::kEga || driver == gd::kEgaMono || driver == gd::kVga;
}

// Hercules shows the chart dark on a lit screen; EGA and VGA build it out of sight.
void PrepareScreen(ui::ProgramContext& ctx) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  if (ctx.display.graphDriver == platform::graphics_driver::kHercMono) {
    LightHerculesScreen(ctx);
  } else if (UsesHiddenPage(ctx.display.graphDriver)) {
    // Page 0 stays in view while page 1 is drawn. ShowPlantOutputChart must turn to page 1 under
    // the same condition, or the chart would stay hidden.
    gfx.SetVisualPage(0);
    gfx.SetActivePage(1);
  }
}

std::string HourText(int hour) {
  std::string digits = std::to_string(hour);
  // One-digit hours get a leading blank, so the title keeps its width: 7 gives "  7 Uhr " and 12
  // gives " 12 Uhr ".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  return " " + digits + " Uhr ";
}

void DrawTitle(ui::ProgramContext& ctx) {
  ctx.pc.Gfx().SetColor(ctx.display.chartColor2);
  WriteAtCell(ctx, 8, 1, "Kraftwerksleistung um ");
  WriteChartText(ctx, HourText(ctx.day.hour));
  ctx.pc.Console().Write('\a');
}

void DrawAxes(ui::ProgramContext& ctx) {
  const int color = ctx.display.chartColor1;
  ChartLine(ctx, 4, kBaseY, 260, kBaseY, color);
  ChartLine(ctx, 260, kBaseY, 260, 1, color);
  ChartLine(ctx, 4, kBaseY, 4, 1, color);
  // Both power axes carry the same marks, on the left around x 4 and on the right around x 260.
  for (int k = 1; k <= 13; ++k) ChartLine(ctx, 1, kBaseY - 12 * k, 7, kBaseY - 12 * k, color);
  for (int k = 1; k <= 13; ++k) ChartLine(ctx, 257, kBaseY - 12 * k, 263, kBaseY - 12 * k, color);
}

void DrawLabels(ui::ProgramContext& ctx) {
  // Two hundred MW are 24 units or three text rows, hence the row step of 3. The text takes the
  // drawing colour in force, which the caller sets.
  static constexpr CellText kLabels[] = {
      {2, 4, "1200"},  {2, 7, "1000"},  {2, 10, " 800"}, {2, 13, " 600"},
      {2, 16, " 400"}, {2, 19, " 200"}, {2, 2, " MW "},
  };
  for (const CellText& label : kLabels) WriteAtCell(ctx, label.column, label.row, label.text);
}

void DrawStartUpTimes(ui::ProgramContext& ctx) {
  const core::DayState& day = ctx.day;
  WriteAtCell(ctx, 1, 24, "Anlaufzeit");
  WriteAtCell(ctx, 12, 24, "0");
  // The first and last plants are left out of the loop; their start-up time is the fixed 0 written
  // before and after it.
  for (int p = core::kGT; p <= core::kKE; ++p) {
    const bool outOfService = day.outOfService[day.hour][p];
    WriteAtCell(ctx, 3 * p + 8, 24,
                outOfService ? std::string(" ??") : "  " + std::to_string(day.startUpLeft[p]));
  }
  WriteAtCell(ctx, 37, 24, "0");
}

void DrawPlantCodes(ui::ProgramContext& ctx) {
  static constexpr CellText kCodes[] = {
      {9, 23, "-"},   {13, 23, "+"},  {11, 23, "PS"}, {15, 23, "GT"},
      {18, 23, "GA"}, {21, 23, "OE"}, {24, 23, "K1"}, {27, 23, "K2"},
      {30, 23, "K3"}, {33, 23, "KE"}, {36, 23, "LW"},
  };
  for (const CellText& code : kCodes) WriteAtCell(ctx, code.column, code.row, code.text);
}

void DrawBoxes(ui::ProgramContext& ctx) {
  ctx.pc.Gfx().SetColor(ctx.display.chartColor2);
  for (const Box& box : kBoxes) ChartBox(ctx, box.x, kBaseY, kBoxWidth, box.height);
}

const platform::FillPattern& GeneratingPattern(const core::DayState& day, int plant) {
  // Halftone marks a plant whose automatic flag is set in this hour, the slash hatch one without
  // it.
  return day.autoActive[day.hour][plant] ? kHalftone : kHatchSlash;
}

void DrawPumpedStorageBar(ui::ProgramContext& ctx) {
  const core::DayState& day = ctx.day;
  platform::Graphics& gfx = ctx.pc.Gfx();
  const double a = day.output[day.hour][core::kPS];
  // Negative output is pumping and has its own box on the left, yet its bar also rises: -300 MW
  // gives 160 - 36 = 124, the same height as 300 MW generated. At exactly 0 neither bar is drawn.
  if (a < 0) {
    gfx.SetFillPattern(kHatchBackslash, ctx.display.chartColor2);
    ChartBar(ctx, 13, kBarY, 31, Nearest(kBarY + a * kUnitsPerMw));
  } else if (a > 0) {
    gfx.SetFillPattern(GeneratingPattern(day, core::kPS), ctx.display.chartColor1);
    ChartBar(ctx, 41, kBarY, 59, Nearest(kBarY - a * kUnitsPerMw));
  }
}

void DrawPlantBars(ui::ProgramContext& ctx) {
  const core::DayState& day = ctx.day;
  for (int p = core::kGT; p <= core::kLW; ++p) {
    ctx.pc.Gfx().SetFillPattern(GeneratingPattern(day, p), ctx.display.chartColor1);
    const double b = day.output[day.hour][p];
    if (b > kLeastBarMw) {
      // The bar leaves one unit free on either side of its box: plant number 2 spans 65 to 83 in
      // the box from 64 to 84.
      ChartBar(ctx, 24 * p + 17, kBarY, 24 * p + 35, Nearest(kBarY - b * kUnitsPerMw));
    }
  }
}

void WaitForMenuKey(ui::ProgramContext& ctx) {
  for (;;) {
    const char key = ctx.pc.Keys().ReadKey();
    if (key == 'M' || key == 'm') return;
  }
}

}  // namespace

void ShowPlantOutputChart(ui::ProgramContext& ctx) {
  platform::Graphics& gfx = ctx.pc.Gfx();
  ctx.display.chartOriginX = kOriginX;
  ctx.display.chartOriginY = kOriginY;
  gfx.SetGraphMode(ctx.display.graphMode);
  PrepareScreen(ctx);
  gfx.SetBkColor(ctx.display.chartBackground);
  DrawTitle(ctx);
  DrawAxes(ctx);
  gfx.SetColor(ctx.display.chartColor2);
  DrawLabels(ctx);
  DrawStartUpTimes(ctx);
  DrawPlantCodes(ctx);
  gfx.SetColor(ctx.display.chartColor3);
  WriteAtCell(ctx, 34, 25, "(M)enu");
  DrawBoxes(ctx);
  DrawPumpedStorageBar(ctx);
  DrawPlantBars(ctx);
  if (UsesHiddenPage(ctx.display.graphDriver)) gfx.SetVisualPage(1);
  WaitForMenuKey(ctx);
  // Returns in text mode without applying the colour scheme, unlike ShowDemandChart.
  gfx.RestoreCrtMode();
}

}  // namespace charts
