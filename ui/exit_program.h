// The one way the simulator ends once the start-up is over.
#pragma once

#include "ui/program_context.h"

namespace ui {

// Restores the PrintScreen vector, closes graphics, sets 80 x 25 colour text, makes the start
// drive current again and ends the program with exit code 0.
[[noreturn]] void ExitProgram(ProgramContext& ctx);

}  // namespace ui
