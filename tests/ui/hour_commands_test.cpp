/*
 * Plays scripted keys into the hour's command handling on an emulated PC and checks what they
 * leave in the day's state, on the 40-column screen and in the bell count. A typical case builds a
 * fresh Rig from its script, calls StartHourZero, adjusts the day and then runs ReadEntryText,
 * WaitForCommand or RunHourCommands. Adjustments have to come after StartHourZero, which sets up
 * the day they change. The script must also hold the key that ends the function under test;
 * AllKeysRead then shows that nothing was left over.
 */
#include "ui/hour_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/day_rules.h"
#include "tests/ui/ui_rig.h"
#include "ui/main_screen.h"

namespace {

using uitest::Rig;

// The built-in day at hour 0 on its main screen, waiting for the hour's commands.
void StartHourZero(Rig& rig) {
  rig.SetUpBuiltInDay();
  ui::DrawMainScreen(rig.ctx);
  ui::ShowHourValues(rig.ctx);
}

// After the command loop has returned: true when every scripted key was read (the next read
// gets the Ctrl-C that the front end types when its keys have run out).
bool AllKeysRead(Rig& rig) {
  // This takes a key itself. A scripted key still waiting would come back here instead of the 3
  // and fail the check.
  return rig.pc.Keys().ReadKey() == 3;
}

TEST(EntryNumber, OnlyACompleteNumberCounts) {
  struct Case {
    const char* text;
    double value;
  };
  // Leading blanks and one sign in front are accepted; any other stray character makes the whole
  // text count as 0, so the result alone does not tell a refused text from a typed 0.
  const Case cases[] = {{"125", 125}, {"-70", -70}, {"+5", 5},  {"  42", 42},  {"0", 0},
                        {"", 0},      {" ", 0},     {"A", 0},   {"12A", 0},    {"12-", 0},
                        {"-", 0},     {"+", 0},     {"1+2", 0}, {"-420", -420}};
  for (const Case& c : cases) EXPECT_EQ(ui::EntryNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadEntryText, TypedCharactersAndEditing) {
  struct Case {
    const char* keys;
    const char* text;
    int bells;
  };
  // The text holds at most four characters: of 1 2 3 4 5 6 the last two are dropped with a bell
  // each. A second sign turns the text into a single blank, which EntryNumber reads as 0. Ignored
  // keys and a Backspace on the empty text ring no bell.
  const Case cases[] = {
      {"1 2 0 <Backspace> 5 <Enter>", "125", 0},
      {"- - 5 <Enter>", " ", 0},
      {"+ - 5 <Enter>", " ", 0},
      {"- + <Enter>", " ", 0},
      {"- 7 0 <Enter>", "-70", 0},
      {"a 1 <Enter>", "1", 0},  // lower-case a is ignored
      {"A <Enter>", "A", 0},
      {"1 2 3 4 5 6 <Enter>", "1234", 2},
      {"<Backspace> 7 <Enter>", "7", 0},
      {"<Space> x 3 <Enter>", "3", 0},
      {"<Left> 5 <Enter>", "5", 0},  // 0 and 75 ("K") are both ignored
      {"<Alt-B> <Enter>", "0", 0},   // its second code 48 is the digit 0
      {"<Enter>", "", 0},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    StartHourZero(rig);
    ui::ReadEntryText(rig.ctx);
    EXPECT_EQ(rig.ctx.day.entryText.View(), c.text) << c.keys;
    EXPECT_EQ(rig.frontEnd.Bells(), c.bells) << c.keys;
  }
}

TEST(ReadEntryText, ShowsTheTextAtColumn24AndClearsBehindABackspace) {
  Rig rig("3 5 0 <Backspace> <Backspace> <Enter>");
  StartHourZero(rig);
  ui::ReadEntryText(rig.ctx);
  // Only the 3 may remain: without the clearing, the deleted 5 and 0 would still stand behind it.
  // While typing, the text is left-aligned from column 24; a finished plan is right-aligned in
  // columns 24 to 27.
  EXPECT_EQ(rig.Row(10), "  Geplante Auslastung :3      MW        ");
}

// One entry for one plant and what it must leave behind at hour 0. A null prepare keeps the
// built-in day unchanged; an autoPlant of 0 means that no plant is regulating.
struct PlanCase {
  const char* keys;  // after the selection keys, up to the end of the hour
  int plant;
  std::function<void(core::DayState&)> prepare;
  double plan;
  int autoPlant;
  const char* row10;
};

void RunPlanCase(const PlanCase& c) {
  std::string script;
  // The selection starts at plant 1 and each > moves it on by one, so plant p needs p - 1 of them.
  for (int p = 1; p < c.plant; ++p) script += "> ";
  Rig rig(script + c.keys + " w");
  StartHourZero(rig);
  if (c.prepare) c.prepare(rig.ctx.day);
  ui::RunHourCommands(rig.ctx);
  const auto& day = rig.ctx.day;
  EXPECT_EQ(day.plan[0][c.plant], c.plan) << c.keys << " for plant " << c.plant;
  EXPECT_EQ(day.autoPlant, c.autoPlant) << c.keys << " for plant " << c.plant;
  EXPECT_EQ(rig.Row(10), c.row10) << c.keys << " for plant " << c.plant;
  EXPECT_TRUE(AllKeysRead(rig));
}

TEST(ChangePlantValue, ValuesChecksAndTheRegulatingPlant) {
  // Makes a prepare step that leaves plant p no start-up time. The inner lambda captures p by
  // value because it runs long after this call has returned.
  const auto warm = [](int p) { return [p](core::DayState& d) { d.startUpLeft[p] = 0; }; };
  // A refused entry ends as a plan of 0, shown in row 10. The A is taken only for the warm K1,
  // where the plan stays 0 and the field shows AUTO; it is refused for a cold K1, for GT, for PS
  // with an empty storage and for GA out of service.
  const PlanCase cases[] = {
      {"v 250 <Enter>", core::kGT, nullptr, 250, 0, "  Geplante Auslastung : 250   MW        "},
      {"v 75 <Enter>", core::kGT, nullptr, 0, 0, "  Geplante Auslastung :   0   MW        "},
      {"v -70 <Enter>", core::kPS, nullptr, -70, 0, "  Geplante Auslastung : -70   MW        "},
      {"v 1 2 0 <Backspace> 5 <Enter>", core::kPS, nullptr, 125, 0,
       "  Geplante Auslastung : 125   MW        "},
      {"v A <Enter>", core::kK1, warm(core::kK1), 0, core::kK1,
       "  Geplante Auslastung :AUTO   MW        "},
      // K1 still cold: the A is a value, and not a number.
      {"v A <Enter>", core::kK1, nullptr, 0, 0, "  Geplante Auslastung :   0   MW        "},
      {"v A <Enter>", core::kGT, nullptr, 0, 0, "  Geplante Auslastung :   0   MW        "},
      {"v A <Enter>", core::kPS, [](core::DayState& d) { d.storageLevel[0] = 0; }, 0, 0,
       "  Geplante Auslastung :   0   MW        "},
      {"v 250 <Enter>", core::kGA, [](core::DayState& d) { d.outOfService[0][core::kGA] = true; },
       0, 0, "  Geplante Auslastung :   0   MW        "},
      {"v A <Enter>", core::kGA,
       [](core::DayState& d) {
         // The start-up time is cleared as well, so that only the outage can be the reason for
         // refusing the A.
         d.startUpLeft[core::kGA] = 0;
         d.outOfService[0][core::kGA] = true;
       },
       0, 0, "  Geplante Auslastung :   0   MW        "},
      // LW cannot be planned: V leaves its values and the field as they were.
      {"v 5 <Enter>", core::kLW, nullptr, 40, 0, "  Geplante Auslastung :  40   MW        "},
  };
  for (const PlanCase& c : cases) RunPlanCase(c);
}

TEST(ChangePlantValue, ANumberForTheRegulatingPlantEndsItsRegulation) {
  Rig rig("> > > > v A <Enter> v 200 <Enter> w");
  StartHourZero(rig);
  // K1 has to be warm, or the A would be refused and there would be no regulation for the 200 to
  // end.
  rig.ctx.day.startUpLeft[core::kK1] = 0;
  ui::RunHourCommands(rig.ctx);
  const auto& day = rig.ctx.day;
  EXPECT_EQ(day.autoPlant, 0);
  EXPECT_EQ(day.plan[0][core::kK1], 200);
  // Besides autoPlant, the marks that regulation keeps for hour 0 must be gone too: the flag, the
  // two-character code and both limits.
  EXPECT_FALSE(day.autoSet[0][core::kK1]);
  EXPECT_EQ(day.autoCodeSet[0].View(), "  ");
  EXPECT_EQ(day.autoMinSet[0], 0);
  EXPECT_EQ(day.autoMaxSet[0], 0);
  EXPECT_EQ(rig.Row(10), "  Geplante Auslastung : 200   MW        ");
}

TEST(WaitForCommand, KeysThatEndTheWait) {
  struct Case {
    const char* keys;
    int lastKey;
    int selectedPlant;
  };
  // Extended keys are stored by their second code: F2 gives 60 and F4 gives 62, the codes of < and
  // >, so they move the selection too. Shift-F4 gives 87, which is W. Home (71) and Del (83) share
  // their codes with G and S but must not act as these. From plant 1 a step to the left wraps
  // round to plant 9.
  const Case cases[] = {
      {"<Left>", 75, 9},      {"<Right>", 77, 2},    {"<", 60, 9},          {">", 62, 2},
      {"<F2>", 60, 9},        {"<F4>", 62, 2},       {"m", 'M', 1},         {"M", 'M', 1},
      {"w", 'W', 1},          {"<Shift-F4>", 87, 1}, {"<Shift-F3>", 86, 1},  // no V
      {"x < ", 60, 9},        {"<Home> w", 'W', 1},  {"<Del> w", 'W', 1},   {"1 <Esc> w", 'W', 1},
      {"<Ctrl-V> w", 'W', 1},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    StartHourZero(rig);
    ui::WaitForCommand(rig.ctx);
    EXPECT_EQ(static_cast<std::uint8_t>(rig.ctx.day.lastKey), c.lastKey) << c.keys;
    EXPECT_EQ(rig.ctx.day.selectedPlant, c.selectedPlant) << c.keys;
    EXPECT_EQ(rig.ctx.day.entryText.View(), "") << c.keys;
    EXPECT_TRUE(AllKeysRead(rig)) << c.keys;
  }
}

TEST(WaitForCommand, KeysTypedAheadAreDiscarded) {
  // The > is already waiting when x is handled and must be dropped with it. Otherwise the wait
  // would end there, with plant 2 selected.
  Rig rig("x <Ahead> > w");
  StartHourZero(rig);
  ui::WaitForCommand(rig.ctx);
  EXPECT_EQ(rig.ctx.day.lastKey, 'W');
  EXPECT_EQ(rig.ctx.day.selectedPlant, 1);
}

TEST(WaitForCommand, ChartsAndTheSaveDialogueLeaveTheMainScreenAsItWas) {
  struct Case {
    const char* keys;
    char lastKey;
  };
  uitest::TempDir drive;
  // The m after g must be taken by the chart, since on the main screen it would end the wait with
  // M. After G the wait goes on until w, whereas K ends it by itself.
  for (const Case c : {Case{"g m w", 'W'}, Case{"k m", 'K'}, Case{"s <Enter> <Esc> w", 'W'}}) {
    Rig rig(c.keys, platform::Adapter::kVga, {}, drive.Path());
    StartHourZero(rig);
    const std::vector<std::uint8_t> before(rig.Cells().begin(), rig.Cells().end());
    ui::WaitForCommand(rig.ctx);
    EXPECT_EQ(rig.ctx.day.lastKey, c.lastKey) << c.keys;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.Cells().begin())) << c.keys;
    EXPECT_GE(rig.frontEnd.Snapshots().size(), 2u) << c.keys;  // the chart or dialogue was up
    EXPECT_TRUE(AllKeysRead(rig)) << c.keys;
  }
}

TEST(WaitForCommand, LoadingADaySavedAtItsEndDoesNotEndTheHour) {
  uitest::TempDir drive;
  core::DayState saved;
  core::SetUpNewDay(saved);
  core::SetUpPlants(saved);
  saved.hour = 24;
  saved.selectedPlant = core::kK2;
  // The loaded day brings along the W that normally ends an hour. If the loop took it for a fresh
  // command it would return at once and leave the scripted w unread.
  saved.lastKey = 'W';
  saved.demand[24] = 1401;
  const auto image = core::EncodeDayState(saved);
  // The stream is a temporary, so the file is closed and complete before the Rig below loads it.
  // The dialogue is given TAG only and has to find TAG.KV2.
  std::ofstream(drive.Path() / "TAG.KV2", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));

  Rig rig("l <Enter> TAG <Enter> w", platform::Adapter::kVga, {}, drive.Path());
  StartHourZero(rig);
  ui::RunHourCommands(rig.ctx);
  EXPECT_EQ(rig.ctx.day.hour, 24);
  EXPECT_EQ(rig.ctx.day.selectedPlant, core::kK2);
  EXPECT_TRUE(AllKeysRead(rig));
  EXPECT_EQ(rig.Row(2), "                                24 Uhr  ");
  EXPECT_EQ(rig.Row(4), "Derzeitige Gesamt-Abnahme   : 1401  MW  ");
  EXPECT_EQ(rig.Row(22), "    wichtig: Daten sichern für KORVAL!  ");
  EXPECT_EQ(rig.Row(13), "I Kohlekraftwerk: nutzt heimische      I");
}

TEST(WaitForCommand, CancelledLoadStillRedrawsTheMainScreen) {
  uitest::TempDir drive;
  Rig rig("l <Enter> <Enter> w", platform::Adapter::kVga, {}, drive.Path());
  StartHourZero(rig);
  const std::vector<std::uint8_t> before(rig.Cells().begin(), rig.Cells().end());
  ui::WaitForCommand(rig.ctx);
  // L ends the wait even though nothing was loaded, so the w of the script stays unread.
  EXPECT_EQ(rig.ctx.day.lastKey, 'L');
  EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.Cells().begin()));
}

TEST(WaitForCommand, CtrlCShowsTheCursorAndLeavesThroughTheExit) {
  Rig rig("> <Ctrl-C>");
  StartHourZero(rig);
  auto& dos = rig.pc.DosServices();
  rig.ctx.startDrive = dos.CurrentDrive();
  rig.ctx.savedVector5 = dos.GetIntVec(5);
  // Vector 5 is changed first so that its restoring on exit can be seen. The check that it differs
  // from vector 7 matters: were both equal, the comparison with the saved one would prove nothing.
  dos.SetIntVec(5, dos.GetIntVec(7));
  EXPECT_EQ(uitest::ExitCodeOf([&] { ui::RunHourCommands(rig.ctx); }), 0);
  EXPECT_EQ(dos.GetIntVec(5), rig.ctx.savedVector5);
  EXPECT_NE(dos.GetIntVec(5), dos.GetIntVec(7));
  EXPECT_EQ(rig.pc.Console().CurrentMode(), 3);
  EXPECT_EQ(rig.pc.TextScreen().cursorStart, 2);
  EXPECT_EQ(rig.pc.TextScreen().cursorEnd, 10);
}

TEST(ReservoirAndObligationBars, CellsFollowTheLevelAndStopBeforeTheBand) {
  struct Case {
    int plant;
    double value;
    const char* row16;
  };
  // The storage bar has 28 cells for a level of 2.0, so 1.0 fills 14; 5.0 would need 70 and is cut
  // at 29, just before the O in column 40. The obligation bar has 23 cells for 3000: 65.25 * 23 /
  // 3000 = 0.50025 rounds to one cell, 65.0 gives 0.498 and none.
  const Case cases[] = {
      {core::kPS, 1.0, "O Vorrat: ▒▒▒▒▒▒▒▒▒▒▒▒▒▒.............. O"},
      {core::kPS, 2.0, "O Vorrat: ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ O"},
      {core::kPS, 0.0, "O Vorrat: ............................ O"},
      {core::kPS, 1.0 / 28, "O Vorrat: ▒........................... O"},  // 0.5 rounds up
      {core::kPS, 5.0, "O Vorrat: ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒O"},
      {core::kPS, -1.0, "O Vorrat: ............................ O"},
      {core::kK2, 3000, "O Pflichtmenge:ΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦ O"},
      {core::kK2, 65.25, "O Pflichtmenge:Φ...................... O"},
      {core::kK2, 65.0, "O Pflichtmenge:....................... O"},
      {core::kK2, 0, "O Pflichtmenge:....................... O"},
  };
  for (const Case& c : cases) {
    Rig rig("w");
    StartHourZero(rig);
    rig.ctx.day.selectedPlant = static_cast<std::int8_t>(c.plant);
    rig.ctx.day.storageLevel[0] = c.value;
    rig.ctx.day.obligationLeft = c.value;
    ui::RunHourCommands(rig.ctx);
    EXPECT_EQ(rig.Row(16), c.row16) << c.plant << " at " << c.value;
    // An overlong bar must not run on into the next row.
    EXPECT_EQ(rig.Row(17), std::string(40, ' ')) << c.plant << " at " << c.value;
  }
}

}  // namespace
