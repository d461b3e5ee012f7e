// Choice and test of the graphics adapter, the monitor question and the colour scheme.
#pragma once

#include "ui/program_context.h"

namespace charts {

void StartGraphics(ui::ProgramContext& ctx);
void ReadAdapterArgument(ui::ProgramContext& ctx, int& driver);
void AskMonitorType(ui::ProgramContext& ctx);
void ApplyColorScheme(ui::ProgramContext& ctx);

}  // namespace charts
