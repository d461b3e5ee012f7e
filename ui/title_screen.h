// The title shown for four seconds at start-up.
#pragma once

#include "ui/program_context.h"

namespace ui {

// The title box with its shading, the name and subtitle, and the version; keys pressed while
// it stands stay in the keyboard buffer.
void ShowTitleScreen(ProgramContext& ctx);

}  // namespace ui
