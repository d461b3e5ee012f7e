// The current drive: shown, tested, chosen; and the alarm chord.
#pragma once

#include <cstdint>

#include "platform/pc/pc.h"
#include "ui/program_context.h"

namespace storage {

void ChooseDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                 platform::DriveNumber& drive);
void ShowCurrentDrive(ui::ProgramContext& ctx, std::uint8_t column, std::uint8_t row,
                      platform::DriveNumber& drive);
void ParkCursor(ui::ProgramContext& ctx);
void AlarmChord(ui::ProgramContext& ctx);

}  // namespace storage
