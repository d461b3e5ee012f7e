/*
 * Paints a full-screen picture back to front: cleared background, shaded slab, title text over the
 * slab, then the version in the corner. Each step sets its own colours on the shared console, so
 * later steps overwrite earlier ones and their order matters.
 */
#include "ui/title_screen.h"

#include "ui/screen_helpers.h"

namespace ui {
namespace {

constexpr std::string_view kTitleLine = " ---------------------- ";
// 24 title characters plus 7 columns of margin on either side give 38.
constexpr int kBoxWidth = static_cast<int>(kTitleLine.size()) + 14;
// Centres the box on 80 columns, counted from 1: (80 - 24 - 14) / 2 + 1 = 22, so it covers columns
// 22 to 59.
constexpr int kBoxLeft = (80 - static_cast<int>(kTitleLine.size()) - 14) / 2 + 1;
constexpr int kTitleShowMs = 4000;

constexpr char kLightShade = '\xB0';
constexpr char kMediumShade = '\xB1';

// The cyan block and its top and right faces, which make it look like a slab.
void DrawSlab(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  console.TextColor(ctx.display.colBlue);
  console.TextBackground(ctx.display.colCyan);
  for (int row = 3; row <= 24; ++row) {
    console.GotoXY(kBoxLeft, row);
    WriteSpaces(ctx, kBoxWidth);
  }
  // Each higher row shifts two columns right for the slant; both top rows end at column 63, flush
  // with the right face.
  console.GotoXY(kBoxLeft + 4, 1);
  WriteRepeated(ctx, kBoxWidth, kMediumShade);
  console.GotoXY(kBoxLeft + 2, 2);
  WriteRepeated(ctx, kBoxWidth, kLightShade);
  WriteRepeated(ctx, 2, kMediumShade);
  for (int row = 3; row <= 22; ++row) {
    console.GotoXY(kBoxLeft + kBoxWidth, row);
    WriteRepeated(ctx, 2, kLightShade);
    WriteRepeated(ctx, 2, kMediumShade);
  }
  console.GotoXY(kBoxLeft + kBoxWidth, 23);
  WriteRepeated(ctx, 2, kLightShade);
}

void WriteTitle(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  console.TextColor(ctx.display.colBlack);
  console.TextBackground(ctx.display.colWhite);
  constexpr int column = kBoxLeft + 7;
  WriteAt(ctx, column, 6, kTitleLine);
  WriteAt(ctx, column, 7, "    K A L V A N O R     ");
  WriteAt(ctx, column, 8, "  Eine Simulation zur   ");
  WriteAt(ctx, column, 9, "   Energieversorgung    ");
  WriteAt(ctx, column, 10, kTitleLine);
}

}  // namespace

void ShowTitleScreen(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  console.TextBackground(ctx.display.colBlue);
  console.ClearWindow();
  DrawSlab(ctx);
  WriteTitle(ctx);
  console.TextColor(ctx.display.colYellow);
  console.TextBackground(ctx.display.colBlue);
  // Three characters from column 78 end exactly at column 80; a longer version needs a smaller
  // start column.
  WriteAt(ctx, 78, 1, "3.4");
  NormalColors(ctx);
  ctx.pc.Time().Delay(kTitleShowMs);
}

}  // namespace ui
