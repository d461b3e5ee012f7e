/*
 * Draws the player's 40-column screen in two layers. DrawMainScreen clears it and paints frame,
 * labels and legend; ShowHourValues then writes the hour's figures into the gaps of those labels.
 * MovePlantSelection repaints just the plant codes concerned. Positions are fixed columns and
 * rows, so a label and the value written into it must move together.
 */
#include "ui/main_screen.h"

#include <string>

#include "ui/screen_helpers.h"

namespace ui {
namespace {

constexpr int kPlantRow = 6;
constexpr int kAutoRow = 18;

bool ValidPlant(int p) {
  return p >= 1 && p <= core::kPlants;
}

// Matches the row of codes drawn from column 3: plant 1 stands at column 4, plant 9 at 28.
int PlantCodeColumn(int p) {
  return 3 * p + 1;
}

// A command of the legend: a blank and the key letter highlighted, the rest of the word plain.
void WriteCommand(ProgramContext& ctx, int column, int row, std::string_view key,
                  std::string_view rest) {
  SetColorPair(ctx, 1);
  WriteAt(ctx, column, row, key);
  NormalColors(ctx);
  WriteText(ctx, rest);
}

void WritePlantCode(ProgramContext& ctx, int p) {
  ctx.pc.Console().GotoXY(PlantCodeColumn(p), kPlantRow);
  ctx.pc.Console().Write(ctx.day.plantCode[p].View());
}

void DrawPlantBox(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  const std::string line(28, '\xC4');
  console.TextColor(ctx.display.colRed);
  console.GotoXY(2, 5);
  // The line bytes are already code page 437 and go straight to Write; WriteText would take them
  // for UTF-8.
  console.Write('\xDA' + line + '\xBF');
  console.GotoXY(2, 7);
  console.Write('\xC0' + line + '\xD9');
  console.TextColor(ctx.display.colBlack);
  WriteAt(ctx, 3, kPlantRow, " PS GT GA OE K1 K2 K3 KE LW ");
}

void DrawPlantLabels(ProgramContext& ctx) {
  WriteAt(ctx, 3, 8, "Maximale Leistung   :       MW");
  WriteAt(ctx, 3, 9, "Auslastung          :       MW");
  WriteAt(ctx, 3, 10, "Geplante Auslastung :       MW");
  WriteAt(ctx, 3, 11, "Anlaufzeit          :       Stunden");
}

// The letters I N F O stand in the band on both sides of the description.
void DrawInfoLetters(ProgramContext& ctx) {
  constexpr std::string_view kInfo = "INFO";
  for (int column : {1, 40}) {
    for (std::size_t i = 0; i < kInfo.size(); ++i) {
      ctx.pc.Console().GotoXY(column, 13 + static_cast<int>(i));
      ctx.pc.Console().Write(kInfo[i]);
    }
  }
}

void DrawLegend(ProgramContext& ctx) {
  NormalColors(ctx);
  WriteAt(ctx, 1, 20, "    Wechsel des Kraftwerks mit: ");
  SetColorPair(ctx, 1);
  WriteText(ctx, "<");
  NormalColors(ctx);
  WriteText(ctx, " - ");
  SetColorPair(ctx, 1);
  WriteText(ctx, ">");
  NormalColors(ctx);
  WriteCommand(ctx, 4, 21, " v", "erändern: Zahl eingeben + [ENTER]");
  WriteCommand(ctx, 4, 22, " w", "eiter in die nächste Stunde");
  if (ctx.day.hour == core::kLastHour) ShowEndOfDayReminder(ctx);
  WriteCommand(ctx, 4, 23, " G", "rafik");
  WriteCommand(ctx, 17, 23, " K", "raftwerksübersicht");
  WriteCommand(ctx, 4, 24, " s", "peichern");
  WriteCommand(ctx, 17, 24, " l", "aden");
}

}  // namespace

void DrawMainScreen(ProgramContext& ctx) {
  SetTextScreen(ctx, 1);
  ctx.pc.Console().ClearWindow();
  // The frame's top edge runs along row 6, where the plant codes are written afterwards, so it has
  // to come first.
  DrawFrame(ctx, 1, 1, 40, 6, 17);
  SetColorPair(ctx, 1);
  WriteAt(ctx, 32, 2, "    Uhr ");
  NormalColors(ctx);
  WriteAt(ctx, 1, 3, "Derzeitige Gesamt-Leistung  :       MW");
  ctx.pc.Console().WriteLine();
  WriteText(ctx, "Derzeitige Gesamt-Abnahme   :       MW");
  DrawPlantBox(ctx);
  // With step 0 the move only highlights the current plant again.
  ctx.day.selectStep = 0;
  MovePlantSelection(ctx);
  DrawPlantLabels(ctx);
  // Pair 1 stays in force for the INFO letters too, which set no colours of their own.
  SetColorPair(ctx, 1);
  WriteAt(ctx, 1, kAutoRow, " AUTO:       -    MW   aktuell:     MW  ");
  DrawInfoLetters(ctx);
  DrawLegend(ctx);
  NormalColors(ctx);
}

void ShowHourValues(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  const auto& day = ctx.day;
  const int h = day.hour;
  console.GotoXY(4, 1);
  if (day.message.At(2) != ' ') SetColorPair(ctx, 3);
  console.Write(day.message.View());
  NormalColors(ctx);

  SetColorPair(ctx, 1);
  console.GotoXY(33, 2);
  console.WriteInt(h, 2);
  NormalColors(ctx);

  console.GotoXY(31, 3);
  console.WriteReal(day.totalOutput[h], 4, 0);
  console.GotoXY(31, 4);
  console.WriteReal(day.demand[h], 4, 0);

  SetColorPair(ctx, 1);
  std::string code(day.autoCodeActive[h].View());
  // Padding to two cells wipes the code of an earlier hour when the new one is shorter or empty.
  code.resize(2, ' ');
  console.GotoXY(8, kAutoRow);
  console.Write(code);
  console.GotoXY(11, kAutoRow);
  console.WriteReal(day.autoMinActive[h], 3, 0);
  console.GotoXY(15, kAutoRow);
  console.WriteReal(day.autoMaxActive[h], 3, 0);
  // A number outside the plants falls back to 0 before it is used as an index.
  const int used = ValidPlant(day.autoPlantUsed) ? day.autoPlantUsed : 0;
  console.GotoXY(33, kAutoRow);
  console.WriteReal(day.output[h][used], 3, 0);
  NormalColors(ctx);
}

void MovePlantSelection(ProgramContext& ctx) {
  auto& day = ctx.day;
  // The old code loses its highlight before selectedPlant changes, since afterwards its place is
  // no longer known.
  if (ValidPlant(day.selectedPlant)) {
    NormalColors(ctx);
    WritePlantCode(ctx, day.selectedPlant);
  }
  int p = day.selectedPlant + day.selectStep;
  // From plant 9 a step of +1 gives 10 and so plant 1; from plant 1 a step of -1 gives 0 and so
  // plant 9.
  if (p > core::kPlants) p = 1;
  if (p < 1) p = core::kPlants;
  day.selectedPlant = static_cast<std::int8_t>(p);
  SetColorPair(ctx, 2);
  WritePlantCode(ctx, p);
  NormalColors(ctx);
}

void ShowEndOfDayReminder(ProgramContext& ctx) {
  // This text is longer than the usual line for w and so covers it entirely.
  WriteCommand(ctx, 4, 22, " w", "ichtig: Daten sichern für KORVAL!");
}

}  // namespace ui
