/*
 * Runs one hour of play from the keyboard. An outer loop prints the selected plant's figures and
 * an inner loop reads keys and carries out commands; keys such as V, L, < and > end the inner loop
 * so that the figures are printed afresh, and W ends both. The steps work through ctx.day: lastKey
 * steers the loops, and entryText becomes entryValue before the rules of the day take it.
 */
#include "ui/hour_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "charts/demand_chart.h"
#include "charts/plant_output_chart.h"
#include "common/cp437.h"
#include "core/day_rules.h"
#include "storage/save_load.h"
#include "ui/exit_program.h"
#include "ui/main_screen.h"
#include "ui/screen_helpers.h"

namespace ui {
namespace {

constexpr std::uint8_t kMainScreenSlot = 1;
constexpr int kValueColumn = 24;
constexpr int kEntryRow = 10;
constexpr int kBarRow = 16;
constexpr std::size_t kEntryLimit = 4;

constexpr char kCtrlC = 3;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kBell = 7;
constexpr std::uint8_t kLeftScan = 75;
constexpr std::uint8_t kRightScan = 77;

// The keys that end the wait: < > K L M V W, also as the second code of an extended key.
constexpr std::array<std::uint8_t, 7> kWaitEnders = {60, 62, 75, 76, 77, 86, 87};

std::uint8_t Code(char c) {
  return static_cast<std::uint8_t>(c);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool EndsTheWait(char lastKey) {
  return std::find(kWaitEnders.begin(), kWaitEnders.end(), Code(lastKey)) != kWaitEnders.end();
}

void MoveSelection(ProgramContext& ctx, int step) {
  ctx.day.selectStep = static_cast<std::int8_t>(step);
  MovePlantSelection(ctx);
}

// Charts and the save dialogue cover the main screen; its image waits in slot 1.
template <typename Cover>
void BehindMainScreen(ProgramContext& ctx, Cover cover) {
  // The copy is taken before cover draws, and cover must not store anything in slot 1 itself.
  // Restoring also sets the text mode again, so cover may leave the screen in another mode.
  SaveTextScreen(ctx, kMainScreenSlot);
  cover();
  RestoreTextScreen(ctx, kMainScreenSlot);
}

// The loaded day can differ in everything shown, so the screen is drawn afresh instead of restored
// from the slot. The L set at the end also ends the wait, which reprints the plant's values.
void LoadAndRedraw(ProgramContext& ctx) {
  storage::LoadDay(ctx);
  DrawMainScreen(ctx);
  ShowHourValues(ctx);
  // The loaded record brings the key of the moment it was saved; a day saved at its end
  // carries W, which must not end the hour by itself.
  ctx.day.lastKey = 'L';
}

void CarryOutCommand(ProgramContext& ctx, bool extended) {
  const std::uint8_t key = Code(ctx.day.lastKey);
  // Left sends 0 and then 75, which is also the code of K. Testing the arrows with the extended
  // flag, and dropping other extended keys before the switch, keeps Left from opening the plant
  // chart.
  if (extended && key == kLeftScan) return MoveSelection(ctx, -1);
  if (extended && key == kRightScan) return MoveSelection(ctx, +1);
  if (key == '<') return MoveSelection(ctx, -1);
  if (key == '>') return MoveSelection(ctx, +1);
  if (extended) return;
  switch (key) {
    case 'V':
      ChangePlantValue(ctx);
      break;
    case 'K':
      BehindMainScreen(ctx, [&ctx] { charts::ShowPlantOutputChart(ctx); });
      break;
    case 'G':
      BehindMainScreen(ctx, [&ctx] { charts::ShowDemandChart(ctx, ' '); });
      break;
    case 'S':
      BehindMainScreen(ctx, [&ctx] { storage::SaveDay(ctx); });
      break;
    case 'L':
      LoadAndRedraw(ctx);
      break;
    case kCtrlC:
      ShowCursor(ctx, 1);
      ExitProgram(ctx);
    default:
      break;
  }
}

bool EntryCharacter(char c) {
  return IsDigit(c) || c == '+' || c == '-' || c == 'A';
}

// Two signs at the start make the entry no number at all.
bool StartsWithTwoSigns(std::string_view text) {
  const auto sign = [](char c) { return c == '+' || c == '-'; };
  return text.size() >= 2 && sign(text[0]) && sign(text[1]);
}

void WriteEntry(ProgramContext& ctx, bool dropped) {
  auto& console = ctx.pc.Console();
  console.GotoXY(kValueColumn, kEntryRow);
  console.Write(ctx.day.entryText.View());
  if (dropped) console.Write(kBell);
}

// A plant text followed by blanks up to and including column 39.
void WriteDescriptionLine(ProgramContext& ctx, int row, const core::PString<40>& text) {
  auto& console = ctx.pc.Console();
  console.GotoXY(3, row);
  console.Write(text.View());
  WriteSpaces(ctx, 40 - console.WhereX());
}

// A bar of count cells that never runs into the band in column 40, then dots to column 38.
void WriteBar(ProgramContext& ctx, double count, char cell) {
  auto& console = ctx.pc.Console();
  // Room is counted from the cursor after the caption: with "Vorrat: " written from column 3 it
  // stands at 11, so at most 29 cells fit. Clamping turns a negative count into 0.
  const double room = 40 - console.WhereX();
  WriteRepeated(ctx, static_cast<int>(std::clamp(count, 0.0, room)), cell);
  WriteRepeated(ctx, 39 - console.WhereX(), '.');
}

void ShowPlantValues(ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  const auto& day = ctx.day;
  const int p = day.selectedPlant;
  const int h = day.hour;
  console.GotoXY(kValueColumn, 8);
  console.WriteInt(day.maxPower[p], 4);
  console.GotoXY(kValueColumn, 9);
  console.WriteReal(day.output[h][p], 4, 0);
  console.GotoXY(kValueColumn, kEntryRow);
  if (p == day.autoPlant) {
    WriteText(ctx, "AUTO");
  } else {
    console.WriteReal(day.plan[h][p], 4, 0);
  }
  console.GotoXY(kValueColumn, 11);
  console.WriteInt(day.startUpLeft[p], 4);
  WriteDescriptionLine(ctx, 13, day.plantText1[p]);
  WriteDescriptionLine(ctx, 14, day.plantText2[p]);
  WriteDescriptionLine(ctx, 15, day.plantText3[p]);
  if (p == core::kPS) {
    ShowStorageBar(ctx);
  } else if (p == core::kK2) {
    ShowObligationBar(ctx);
  } else {
    console.GotoXY(3, kBarRow);
    WriteSpaces(ctx, 37);
  }
}

}  // namespace

void RunHourCommands(ProgramContext& ctx) {
  // The test follows the wait, so a W still in lastKey from the hour before cannot end this one.
  do {
    ShowPlantValues(ctx);
    WaitForCommand(ctx);
  } while (Code(ctx.day.lastKey) != 'W');
}

void WaitForCommand(ProgramContext& ctx) {
  auto& keys = ctx.pc.Keys();
  do {
    FlushKeyboard(ctx);
    const char c = keys.ReadKey();
    // An extended key arrives as 0 followed by a second code, which must be read at once and kept
    // as it is; only plain keys are turned into capitals.
    const bool extended = c == 0;
    ctx.day.lastKey = extended ? keys.ReadKey() : platform::AsciiUpper(c);
    CarryOutCommand(ctx, extended);
  } while (!EndsTheWait(ctx.day.lastKey));
}

void ChangePlantValue(ProgramContext& ctx) {
  auto& day = ctx.day;
  if (day.selectedPlant == core::kLW) return;
  auto& console = ctx.pc.Console();
  console.GotoXY(kValueColumn, kEntryRow);
  WriteSpaces(ctx, 4);
  console.GotoXY(kValueColumn, kEntryRow);
  ShowCursor(ctx, 1);
  ReadEntryText(ctx);
  ShowCursor(ctx, 0);
  // An entry that does not make the plant the regulating one is planned as a number, so a refused
  // A or a bare Enter becomes 0.
  if (core::CanChooseAutoPlant(day)) {
    core::ChooseAutoPlant(day);
  } else {
    day.entryValue = EntryNumber(day.entryText.View());
    core::PlanEnteredValue(day);
  }
}

void ReadEntryText(ProgramContext& ctx) {
  auto& day = ctx.day;
  auto& console = ctx.pc.Console();
  day.entryText.Assign("");
  char c = 0;
  do {
    c = ctx.pc.Keys().ReadKey();
    std::string text(day.entryText.View());
    bool dropped = false;
    if (c == kBackspace && !text.empty()) {
      text.pop_back();
      day.entryText.Assign(text);
      console.GotoXY(kValueColumn, kEntryRow);
      WriteSpaces(ctx, 5);
    }
    if (c != kEnter && c != kBackspace) {
      // In a do-while loop, continue goes to the condition; c is not Enter here, so the next key
      // is read without any echo.
      if (!EntryCharacter(c)) continue;
      if (text.size() < kEntryLimit) {
        day.entryText.Assign(text + c);
      } else {
        // With 1234 entered, a fifth digit leaves the text as it is and only sounds the bell.
        dropped = true;
      }
    }
    WriteEntry(ctx, dropped);
  } while (c != kEnter);
  if (StartsWithTwoSigns(day.entryText.View())) day.entryText.Assign(" ");
}

void ShowStorageBar(ProgramContext& ctx) {
  WriteAt(ctx, 3, kBarRow, "Vorrat: ");
  const double level = ctx.day.storageLevel[ctx.day.hour];
  // A level of 1.5 gives 21 cells in columns 11 to 31, then dots in 32 to 38.
  WriteBar(ctx, core::Round(level * 14), '\xB1');
}

void ShowObligationBar(ProgramContext& ctx) {
  WriteAt(ctx, 3, kBarRow, "Pflichtmenge:");
  WriteBar(ctx, core::Round(ctx.day.obligationLeft / 130.5), '\xE8');
}

double EntryNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0;
  bool negative = false;
  // The sign is stepped over here, so for "-25" the loop builds 2 and then 25, and the result is
  // negated. A sign further on, as in "5+", makes the whole entry 0.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == text.size()) return 0.0;
  double value = 0.0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return 0.0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace ui
