// The chart of every plant's output in the current hour.
#pragma once

#include "ui/program_context.h"

namespace charts {

void ShowPlantOutputChart(ui::ProgramContext& ctx);

}  // namespace charts
