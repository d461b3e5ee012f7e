// The typical load curve shown at every start.
#pragma once

#include "ui/program_context.h"

namespace ui {

// Shows the typical-curve chart for the whole day and waits for M, m or Right; the chart stays
// on the screen.
void ShowIntroduction(ProgramContext& ctx);

}  // namespace ui
