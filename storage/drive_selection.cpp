// Placeholder: owner replaces this file.
#include "storage/drive_selection.h"

namespace storage {
void ChooseDrive(ui::ProgramContext& ctx, std::uint8_t, std::uint8_t, platform::DriveNumber& drive) {
  ctx.pc.DosServices().SelectDrive(drive);
}
void ShowCurrentDrive(ui::ProgramContext& ctx, std::uint8_t, std::uint8_t,
                      platform::DriveNumber& drive) {
  drive = ctx.pc.DosServices().CurrentDrive();
}
void ParkCursor(ui::ProgramContext& ctx) { ctx.pc.Console().GotoXY(1, 20); }
void AlarmChord(ui::ProgramContext&) {}
}  // namespace storage
