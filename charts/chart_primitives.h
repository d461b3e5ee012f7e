// The charts are laid out on a virtual screen of 320 x 200 world units; these operations turn
// world units into pixels of the real screen with the scale of the display settings.
#pragma once

#include <string_view>

#include "ui/program_context.h"

namespace charts {

// Rounds to the nearest integer, halves away from zero. The charts feed day values through it,
// and a loaded day may hold any real, so the result is held to the 16-bit range of the chart
// coordinates (a value that is not a number gives 0).
int Nearest(double value);

// One world coordinate in pixels: the world value as a Real times the scale, rounded.
int ToPixel(int world, double scale);

// Moves the graphics text position to the top left corner of text cell (column, row), both
// counted from 1 on the 40 x 25 grid of 8 x 8 world units.
void MoveToCell(ui::ProgramContext& ctx, int column, int row);

// Writes a text given in UTF-8, in code page 437, at the graphics text position, which advances.
void WriteChartText(ui::ProgramContext& ctx, std::string_view utf8);
// MoveToCell, then WriteChartText.
void WriteAtCell(ui::ProgramContext& ctx, int column, int row, std::string_view utf8);

// On Hercules the charts are dark on a lit screen: fills the whole screen with colour 1.
void LightHerculesScreen(ui::ProgramContext& ctx);

// The following take chart points, relative to the chart origin of the display settings.

// Sets the drawing colour (it stays set) and draws a line.
void ChartLine(ui::ProgramContext& ctx, int x1, int y1, int x2, int y2, int color);
// A filled bar without outline in the fill settings in force.
void ChartBar(ui::ProgramContext& ctx, int x1, int y1, int x2, int y2);
// A three-dimensional bar standing on y and rising by height, with its top drawn: outline in the
// drawing colour, front face in the fill settings in force.
void ChartBox(ui::ProgramContext& ctx, int x, int y, int width, int height);

}  // namespace charts
