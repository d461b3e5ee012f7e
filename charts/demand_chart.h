// The chart of the demanded and delivered power of the day.
#pragma once

#include "ui/program_context.h"

namespace charts {

// Variant "M": the typical-curve chart, which returns at once in graphics mode. Any other
// character: the demanded-and-delivered chart with hard copy (Alt-H) and M to leave; it returns
// in text mode with the colour scheme applied again.
void ShowDemandChart(ui::ProgramContext& ctx, char variant);

}  // namespace charts
