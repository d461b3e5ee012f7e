#include "ui/day_cycle.h"

#include "charts/display_setup.h"
#include "core/day_rules.h"
#include "platform/launcher/day_journal.h"
#include "storage/drive_selection.h"
#include "storage/save_load.h"
#include "ui/exit_program.h"
#include "ui/hour_commands.h"
#include "ui/introduction.h"
#include "ui/main_screen.h"
#include "ui/screen_helpers.h"
#include "ui/title_screen.h"

namespace ui {
namespace {

constexpr int kPrintScreenVector = 5;
constexpr int kVector7 = 7;
constexpr int kPauseMs = 2000;

// The PrintScreen key runs the handler of interrupt 7 while the simulator runs; charts are
// printed by the simulator's own hard copy. Every way out installs the saved vector again.
void DisablePrintScreen(ProgramContext& ctx) {
  auto& dos = ctx.pc.DosServices();
  ctx.vector7 = dos.GetIntVec(kVector7);
  ctx.savedVector5 = dos.GetIntVec(kPrintScreenVector);
  dos.SetIntVec(kPrintScreenVector, ctx.vector7);
}

void SetUpDisplay(ProgramContext& ctx) {
  charts::StartGraphics(ctx);
  ShowCursor(ctx, 0);
  charts::AskMonitorType(ctx);
  charts::ApplyColorScheme(ctx);
  SetTextScreen(ctx, 3);
}

// The built-in day, its demand varied twice with the typical curve shown between.
void SetUpDay(ProgramContext& ctx) {
  core::SetUpDay(ctx.day, ctx.random, [&ctx] {
    if (!ctx.day.introShown) ShowIntroduction(ctx);
  });
}

// The simulator's own copy of the day, whatever the player saves or not.
void KeepDay(ProgramContext& ctx) {
  ctx.journal.KeepDay(core::EncodeDayState(ctx.day));
}

void StartHour(ProgramContext& ctx) {
  ctx.pc.Console().Write('\a');
  ShowHourValues(ctx);
  if (ctx.day.hour == core::kLastHour) ShowEndOfDayReminder(ctx);
}

}  // namespace

void RunDay(ProgramContext& ctx) {
  ctx.pauseMs = kPauseMs;
  DisablePrintScreen(ctx);
  ctx.pc.Console().TextMode(3);
  SetUpDisplay(ctx);
  ctx.pc.Rng().Randomize();
  ShowTitleScreen(ctx);
  FlushKeyboard(ctx);
  storage::ShowCurrentDrive(ctx, 0, 0, ctx.startDrive);
  SetUpDay(ctx);
  DrawMainScreen(ctx);
  core::BalanceHourZero(ctx.day);

  // The hour is the record's own field: a day loaded during the commands goes on from the
  // loaded hour, and the day ends with hour 24 in the record.
  auto& day = ctx.day;
  while (true) {
    // Once an hour has been played there is a day to lose.
    if (day.hour > 0) KeepDay(ctx);
    StartHour(ctx);
    RunHourCommands(ctx);
    core::RunHourPass(day, ctx.random, ctx.sound);
    if (day.hour >= core::kLastHour) break;
    ++day.hour;
  }

  core::ComputeDayResults(day);
  KeepDay(ctx);
  ctx.dayResultsComputed = true;
  storage::SaveDay(ctx);
  ctx.pc.DosServices().SetIntVec(kPrintScreenVector, ctx.savedVector5);
  ExitProgram(ctx);
}

}  // namespace ui
