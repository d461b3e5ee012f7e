/*
 * Shows which drive is current, tests whether it answers, and lets the player pick another from A
 * to D. The drive number, 0 for A, travels through a reference that both public drive functions
 * may update. When the shown drive is not ready, ShowCurrentDrive falls back to the start drive by
 * calling ChooseDrive without its question. The cursor is parked after screen output and before
 * drive access.
 */
#include "storage/drive_selection.h"

#include "storage/enter_key.h"
#include "ui/screen_helpers.h"

namespace storage {
namespace {

constexpr int kLetterOffset = 22;  // column of "A" within the drive question
constexpr int kLastChoosableDrive = 3;

char DriveLetter(platform::DriveNumber drive) {
  return static_cast<char>('A' + drive);
}

// The two monochrome adapters print their own text during the readiness test.
bool MonochromeAdapter(const ui::ProgramContext& ctx) {
  return ctx.display.graphDriver == platform::graphics_driver::kEgaMono ||
         ctx.display.graphDriver == platform::graphics_driver::kHercMono;
}

// The letters A to D, the current choice blinking; no letter blinks for a drive beyond D.
void WriteDriveLetters(ui::ProgramContext& ctx, platform::DriveNumber drive) {
  // The letters already written as part of the question then stay as they are.
  if (drive > kLastChoosableDrive) return;
  auto& console = ctx.pc.Console();
  for (platform::DriveNumber letter = 0; letter <= kLastChoosableDrive; ++letter) {
    if (letter > 0) console.Write(' ');
    if (letter == drive) {
      ui::SetBlink(ctx, '+');
      console.Write(DriveLetter(letter));
      ui::SetBlink(ctx, '-');
    } else {
      console.Write(DriveLetter(letter));
    }
  }
}

void AskForDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                 platform::DriveNumber& drive) {
  // Drops keys typed before the question appeared, so that they cannot answer it.
  ui::FlushKeyboard(ctx);
  // A letter changes the choice and draws the line again, so that the new letter blinks; Enter
  // accepts the choice, including an unchanged one.
  for (;;) {
    ui::WriteAt(ctx, column, row, "Welches Laufwerk   ?  A B C D");
    ctx.pc.Console().GotoXY(column + kLetterOffset, row);
    WriteDriveLetters(ctx, drive);
    char key = 0;
    do {
      key = ReadUpperKey(ctx);
    } while (key != kEnterKey && (key < 'A' || key > 'D'));
    if (key == kEnterKey) return;
    drive = static_cast<platform::DriveNumber>(key - 'A');
  }
}

void WriteCurrentDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                       platform::DriveNumber drive) {
  ui::WriteAt(ctx, column, row, "Aktuelles Laufwerk :  ");
  ctx.pc.Console().Write(DriveLetter(drive));
}

bool CurrentDriveReady(ui::ProgramContext& ctx) {
  const bool mono = MonochromeAdapter(ctx);
  if (mono) ui::SaveTextScreen(ctx, 0);
  // A negative size means that the drive could not be read. The text screen is saved before this
  // call and restored after it, so that what the test prints on a monochrome adapter disappears.
  const bool ready = ctx.pc.DosServices().DiskSize() >= 0;
  if (mono) ui::RestoreTextScreen(ctx, 0);
  return ready;
}

}  // namespace

void ChooseDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                 platform::DriveNumber& drive) {
  // Column 0 means no question: the given drive is selected at once.
  if (column != 0) AskForDrive(ctx, column, row, drive);
  ParkCursor(ctx);
  ctx.pc.DosServices().SelectDrive(drive);
}

void ShowCurrentDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                      platform::DriveNumber& drive) {
  ParkCursor(ctx);
  drive = ctx.pc.DosServices().CurrentDrive();
  if (column == 0) return;
  WriteCurrentDrive(ctx, column, row, drive);
  ParkCursor(ctx);
  if (CurrentDriveReady(ctx)) return;

  ctx.pc.Console().GotoXY(column, row);
  ui::SetBlink(ctx, '+');
  ui::WriteText(ctx, "Laufwerk nicht bereit !");
  ui::SetBlink(ctx, '-');
  // The message has 23 characters, so with these blanks the line ends in column 38 for any start
  // column up to 16; column 3 gets 13 blanks.
  ui::WriteSpaces(ctx, 16 - column);
  ctx.pc.Time().Delay(ctx.pauseMs);
  drive = ctx.startDrive;
  ChooseDrive(ctx, 0, 0, drive);
  // This line is 23 characters long as well and so covers the whole message.
  WriteCurrentDrive(ctx, column, row, drive);
}

void ParkCursor(ui::ProgramContext& ctx) {
  ctx.pc.Console().GotoXY(1, 20);
}

// Plays the three tones one after another and returns after four delays of 500 ms, about two
// seconds in which no key is read.
void AlarmChord(ui::ProgramContext& ctx) {
  auto& speaker = ctx.pc.Sound();
  auto& clock = ctx.pc.Time();
  speaker.NoSound();
  for (const int hertz : {262, 330, 392}) {
    speaker.Sound(hertz);
    clock.Delay(500);
  }
  speaker.NoSound();
  clock.Delay(500);
}

}  // namespace storage
