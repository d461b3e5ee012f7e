/*
 * Draws the main screen on an emulated PC and compares every character and colour with a picture
 * written out by hand. HourZeroRows holds the text of the starting state and PaintMainScreen the
 * colours. A screen test changes the day, lets ShowHour draw it, and replaces just the expected
 * rows which that change should alter. The key script given to the Rig moves the plant selection
 * with < and > and ends with w, which leaves the hour's commands. The last test calls the
 * selection move directly and looks only at the plant codes.
 */
#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "core/day_rules.h"
#include "tests/ui/golden_screen.h"
#include "tests/ui/ui_rig.h"
#include "ui/hour_commands.h"

namespace {

using uitest::Rig;

// The main screen of the built-in day at hour 0 with PS selected.
std::vector<std::string> HourZeroRows() {
  // Entry n is screen row n + 1: rows[5] is the row of plant codes in row 6, and rows[12] to
  // rows[15] are the four text lines of the selected plant in rows 13 to 16.
  return {
      "                                        ", "                                 0 Uhr  ",
      "Derzeitige Gesamt-Leistung  : 1140  MW  ", "Derzeitige Gesamt-Abnahme   : 1140  MW  ",
      " ┌────────────────────────────┐         ", "   PS GT GA OE K1 K2 K3 KE LW           ",
      " └────────────────────────────┘         ", "  Maximale Leistung   : 600   MW        ",
      "  Auslastung          :   0   MW        ", "  Geplante Auslastung :   0   MW        ",
      "  Anlaufzeit          :   0   Stunden   ", "                                        ",
      "I Pumpspeicherwerk: 6 Maschinensätze,  I", "N Abgabe stufenlos, Pumpen 6x(-70) MW  N",
      "F        0-----------1/2-----------1/1 F", "O Vorrat: ▒▒▒▒▒▒▒▒▒▒▒▒▒▒.............. O",
      "                                        ", " AUTO:      0-  0 MW   aktuell:   0 MW  ",
      "                                        ", "    Wechsel des Kraftwerks mit: < - >   ",
      "    verändern: Zahl eingeben + [ENTER]  ", "    weiter in die nächste Stunde        ",
      "    Grafik       Kraftwerksübersicht    ", "    speichern    laden                  ",
      "                                        ",
  };
}

// Keeps the layout apart from the colours, so that the Hercules test can paint the same areas with
// monochrome attributes.
struct Colours {
  std::uint8_t normal, highlight, selected, red;
};
constexpr Colours kColour{uitest::kNormal, uitest::kHighlight, uitest::kSelected,
                          uitest::kRedOnWhite};

// The attributes of the fixed parts, with the main screen's column 1 at screen column
// 1 + offset, and the selected plant's code.
void PaintMainScreen(golden::ExpectedScreen& s, int selectedPlant, const Colours& c,
                     int offset = 0) {
  // Shifts the columns only; rows are the same on a 40-column screen and on one emulated in 80
  // columns.
  const auto paint = [&](int c1, int r1, int c2, int r2, std::uint8_t a) {
    s.Paint(c1 + offset, r1, c2 + offset, r2, a);
  };
  // The order of the calls matters, since a later one overpaints an earlier one. This first call
  // covers the whole 40 x 25 area.
  paint(1, 1, 40, 25, c.normal);
  paint(32, 2, 39, 2, c.highlight);
  paint(2, 5, 31, 5, c.red);
  paint(2, 7, 31, 7, c.red);
  paint(1, 6, 40, 6, c.highlight);
  paint(1, 17, 40, 17, c.highlight);
  paint(1, 6, 1, 17, c.highlight);
  paint(40, 6, 40, 17, c.highlight);
  // The top edge of the band has just highlighted all of row 6; this gives the plant codes in it
  // their normal colours back, before the selected one is painted.
  paint(3, 6, 30, 6, c.normal);
  // A plant code takes two columns and a blank: plant 1 stands in columns 4 and 5, plant 9 in
  // columns 28 and 29.
  const int code = 3 * selectedPlant + 1;
  paint(code, 6, code + 1, 6, c.selected);
  paint(1, 18, 40, 18, c.highlight);
  // The < and the > of the key help; the dash between them in column 35 keeps the normal colours.
  paint(33, 20, 33, 20, c.highlight);
  paint(37, 20, 37, 20, c.highlight);
  // The first letters of the commands in column 5, with the blank before each. The second commands
  // of rows 23 and 24 begin in column 18.
  for (int row = 21; row <= 24; ++row) paint(4, row, 5, row, c.highlight);
  paint(17, 23, 18, 24, c.highlight);
}

golden::ExpectedScreen ColourScreen(const std::vector<std::string>& rows, int selectedPlant) {
  golden::ExpectedScreen s(40, rows, uitest::kNormal);
  PaintMainScreen(s, selectedPlant, kColour);
  return s;
}

// Draws the main screen of the rig's day and runs the hour's commands up to W, as the day
// cycle does at the start of an hour.
void ShowHour(Rig& rig) {
  ui::DrawMainScreen(rig.ctx);
  ui::ShowHourValues(rig.ctx);
  // The reminder writes over a row of the finished screen, so it has to follow the drawing.
  if (rig.ctx.day.hour == core::kLastHour) ui::ShowEndOfDayReminder(rig.ctx);
  ui::RunHourCommands(rig.ctx);
}

TEST(MainScreen, HourZeroOfTheBuiltInDay) {
  Rig rig("w");
  rig.SetUpBuiltInDay();
  ShowHour(rig);
  EXPECT_TRUE(golden::MatchesScreen(ColourScreen(HourZeroRows(), core::kPS), rig.Cells()));
  // 16 is the start line that ShowCursor sets in mode 0, so the commands must not leave another
  // cursor shape behind.
  EXPECT_EQ(rig.pc.TextScreen().cursorStart, 16);
}

TEST(MainScreen, HourTwentyFourWithItsReminder) {
  Rig rig("w");
  rig.SetUpBuiltInDay();
  auto& day = rig.ctx.day;
  day.hour = 24;
  // Half a megawatt is rounded up, 1400.5 to 1401, while 1398.4 goes down to 1398.
  day.totalOutput[24] = 1400.5;
  day.demand[24] = 1398.4;
  // A level of 2.0 fills all 28 cells of the storage bar, of which 14 are filled in hour 0.
  day.storageLevel[24] = 2.0;
  ShowHour(rig);
  auto rows = HourZeroRows();
  rows[1] = "                                24 Uhr  ";
  rows[2] = "Derzeitige Gesamt-Leistung  : 1401  MW  ";
  rows[3] = "Derzeitige Gesamt-Abnahme   : 1398  MW  ";
  rows[15] = "O Vorrat: ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ O";
  rows[21] = "    wichtig: Daten sichern für KORVAL!  ";
  EXPECT_TRUE(golden::MatchesScreen(ColourScreen(rows, core::kPS), rig.Cells()));
}

TEST(MainScreen, BreakdownMessageAndTheBrokenPlantsTexts) {
  // The > moves the selection from PS to GT, so the broken plant's own texts are on the screen
  // when it is compared.
  Rig rig("> w");
  rig.SetUpBuiltInDay();
  auto& day = rig.ctx.day;
  day.hour = 7;
  day.totalOutput[7] = 1440;
  day.demand[7] = 2305;
  day.message.Assign(platform::Cp437(" S t ö r f a l l "));
  day.outOfService[7][core::kGT] = true;
  day.plantText1[core::kGT].Assign(" ");
  // Plant texts begin in column 3, so the three leading blanks put the S in column 6.
  day.plantText2[core::kGT].Assign(platform::Cp437("   S t ö r f a l l  !"));
  day.plantText3[core::kGT].Assign(platform::Cp437(" Kraftwerk außer Betrieb"));
  ShowHour(rig);
  auto rows = HourZeroRows();
  rows[0] = "    S t ö r f a l l                     ";
  rows[1] = "                                 7 Uhr  ";
  rows[2] = "Derzeitige Gesamt-Leistung  : 1440  MW  ";
  rows[3] = "Derzeitige Gesamt-Abnahme   : 2305  MW  ";
  rows[7] = "  Maximale Leistung   : 300   MW        ";
  rows[12] = "I                                      I";
  rows[13] = "N    S t ö r f a l l  !                N";
  rows[14] = "F  Kraftwerk außer Betrieb             F";
  rows[15] = "O                                      O";
  auto expected = ColourScreen(rows, core::kGT);
  // The message has 17 characters with its outer blanks and starts in column 4, so the alert
  // colours reach column 20.
  expected.Paint(4, 1, 20, 1, uitest::kAlert);
  EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells()));

  // The blank message of the next hour wipes the message out, colours included.
  day.message.Assign("                   ");
  ui::ShowHourValues(rig.ctx);
  // A cell is two bytes, the character and then its attribute: column 1 of row 1 has bytes 0 and
  // 1, column 40 has bytes 78 and 79.
  for (int c = 1; c <= 40; ++c) {
    EXPECT_EQ(rig.Cells()[static_cast<std::size_t>((c - 1) * 2)], ' ') << c;
    EXPECT_EQ(rig.Cells()[static_cast<std::size_t>((c - 1) * 2 + 1)], uitest::kNormal) << c;
  }
}

TEST(MainScreen, ObligationBarWithK2Selected) {
  // Four steps back from plant 1 pass the end of the row: 9, 8, 7 and then 6, which is K2.
  Rig rig("< < < < w");
  rig.SetUpBuiltInDay();
  // With 1500 left, 11 of the 23 cells of the obligation bar are filled.
  rig.ctx.day.obligationLeft = 1500;
  ShowHour(rig);
  auto rows = HourZeroRows();
  rows[7] = "  Maximale Leistung   : 600   MW        ";
  rows[10] = "  Anlaufzeit          :   3   Stunden   ";
  rows[12] = "I Kohlekraftwerk: nutzt heimische      I";
  rows[13] = "N Steinkohle, 30 GE pro kWh,           N";
  rows[14] = "F mit Rauchgasentschwefelung           F";
  rows[15] = "O Pflichtmenge:ΦΦΦΦΦΦΦΦΦΦΦ............ O";
  EXPECT_TRUE(golden::MatchesScreen(ColourScreen(rows, core::kK2), rig.Cells()));
}

TEST(MainScreen, RegulatingPlantShowsAutoAndTheAutoLine) {
  Rig rig("> > w");
  rig.SetUpBuiltInDay();
  auto& day = rig.ctx.day;
  day.hour = 3;
  day.totalOutput[3] = 1390;
  day.demand[3] = 1109;
  // ShowHour runs no hour pass, so the regulating state is written into the day by hand, the
  // hourly fields at index 3 to match the hour.
  day.autoPlant = core::kGA;
  day.autoPlantUsed = core::kGA;
  day.autoActive[3][core::kGA] = true;
  day.autoCodeActive[3].Assign("GA");
  day.autoMinActive[3] = 100;
  day.autoMaxActive[3] = 300;
  // Expected twice on the screen: as the load in row 9 and as the current value in the AUTO line.
  day.output[3][core::kGA] = 250;
  day.startUpLeft[core::kGA] = 0;
  ShowHour(rig);
  auto rows = HourZeroRows();
  rows[1] = "                                 3 Uhr  ";
  rows[2] = "Derzeitige Gesamt-Leistung  : 1390  MW  ";
  rows[3] = "Derzeitige Gesamt-Abnahme   : 1109  MW  ";
  rows[7] = "  Maximale Leistung   : 300   MW        ";
  rows[8] = "  Auslastung          : 250   MW        ";
  rows[9] = "  Geplante Auslastung :AUTO   MW        ";
  rows[12] = "I Gaskraftwerk:                        I";
  rows[13] = "N nutzt Erdgas, 35 GE pro kWh          N";
  rows[14] = "F                                      F";
  rows[15] = "O                                      O";
  rows[17] = " AUTO: GA 100-300 MW   aktuell: 250 MW  ";
  EXPECT_TRUE(golden::MatchesScreen(ColourScreen(rows, core::kGA), rig.Cells()));
}

TEST(MainScreen, FortyColumnsEmulatedOnHercules) {
  Rig rig("w", platform::Adapter::kHerc);
  rig.SetUpBuiltInDay();
  ShowHour(rig);
  std::vector<std::string> rows;
  for (const auto& row : HourZeroRows())
    rows.push_back(std::string(20, ' ') + row + std::string(20, ' '));
  golden::ExpectedScreen expected(80, rows, 0x70);
  // The 40 columns stand in screen columns 21 to 60; the emulation lights one more column on
  // either side of them.
  expected.Paint(20, 1, 20, 25, uitest::kMonoLit).Paint(61, 1, 61, 25, uitest::kMonoLit);
  PaintMainScreen(expected, core::kPS, {0x70, uitest::kMonoLit, uitest::kMonoLit, 0x70}, 20);
  EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells()));
}

TEST(MovePlantSelection, WrapsAtBothEndsOfTheRow) {
  struct Case {
    int from, step, to;
  };
  // Plant 9 and one step on gives 1, plant 1 and one step back gives 9, and a step of 0 keeps the
  // plant selected.
  for (const Case c :
       {Case{9, 1, 1}, Case{1, -1, 9}, Case{4, 1, 5}, Case{4, -1, 3}, Case{6, 0, 6}}) {
    Rig rig;
    rig.SetUpBuiltInDay();
    rig.ctx.day.selectedPlant = static_cast<std::int8_t>(c.from);
    // The screen is drawn with the old selection first, so the move has a selected code to set
    // back to normal.
    ui::DrawMainScreen(rig.ctx);
    rig.ctx.day.selectStep = static_cast<std::int8_t>(c.step);
    ui::MovePlantSelection(rig.ctx);
    EXPECT_EQ(rig.ctx.day.selectedPlant, c.to) << c.from << " by " << c.step;
    for (int p = 1; p <= core::kPlants; ++p) {
      // The attribute of the code's first letter: row 6 starts at cell 5 * 40, and column 3p + 1
      // is 3p cells further. For plant 2 that is cell 206, byte 413.
      const auto attr = rig.Cells()[static_cast<std::size_t>((5 * 40 + 3 * p) * 2 + 1)];
      // Looking at all the plants also shows that the old one has lost its selection colours.
      EXPECT_EQ(attr, p == c.to ? uitest::kSelected : uitest::kNormal) << "plant " << p;
    }
  }
}

}  // namespace
