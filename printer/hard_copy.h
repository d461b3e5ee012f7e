// The hard copy of the graphics screen on a 9- or 24-needle printer on LPT1.
#pragma once

#include <cstdint>

#include "ui/program_context.h"

namespace printer {

bool ReadPrinterConfig(ui::ProgramContext& ctx);
void HardCopy(ui::ProgramContext& ctx, std::uint16_t driver);

}  // namespace printer
