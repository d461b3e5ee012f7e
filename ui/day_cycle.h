// The main sequence of the simulator.
#pragma once

#include "ui/program_context.h"

namespace ui {

// Start-up, the hour loop from the current hour to hour 24, the results, the save dialogue
// and the exit. Does not return: the program ends in ExitProgram.
[[noreturn]] void RunDay(ProgramContext& ctx);

}  // namespace ui
