// The main screen: the player's desk of 40 columns with the hour, the totals, the plant row,
// the selected plant's values, the AUTO line and the command legend.
#pragma once

#include "ui/program_context.h"

namespace ui {

// Draws the whole screen except the values of the hour and of the selected plant.
void DrawMainScreen(ProgramContext& ctx);
// Writes the message line, the hour, the totals and the AUTO line of the current hour.
void ShowHourValues(ProgramContext& ctx);
// Moves the highlight along the plant row by selectStep, wrapping from LW to PS and back.
void MovePlantSelection(ProgramContext& ctx);
// Row 22 at the last hour: the reminder to save the day for KORVAL, still keyed by w.
void ShowEndOfDayReminder(ProgramContext& ctx);

}  // namespace ui
