// The player's commands within one hour of the main screen.
#pragma once

#include <string_view>

#include "ui/program_context.h"

namespace ui {

// Shows the selected plant's values and runs the key loop until W ends the hour.
void RunHourCommands(ProgramContext& ctx);
// Reads keys and carries out commands until a key that ends the wait; leaves it in lastKey.
void WaitForCommand(ProgramContext& ctx);
// The V command: a plan for the selected plant, or "A" to make it the regulating plant.
void ChangePlantValue(ProgramContext& ctx);
// Reads entryText, at most four of the characters 0-9 + - A, at column 24, row 10.
void ReadEntryText(ProgramContext& ctx);
// Row 16 for PS: the reservoir under the scale of its third description line.
void ShowStorageBar(ProgramContext& ctx);
// Row 16 for K2: what is left of the obligation quantity of domestic coal.
void ShowObligationBar(ProgramContext& ctx);

// The number in an entry: leading blanks, an optional sign and digits, nothing else; any
// other text counts as 0.
double EntryNumber(std::string_view text);

}  // namespace ui
