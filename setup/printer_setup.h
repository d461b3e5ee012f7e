// The printer set-up program.
#pragma once

#include "platform/pc/pc.h"

namespace setup {

// The whole program: shows and edits the six values and writes drucker.kfg on Ctrl-X.
void RunPrinterSetup(platform::Pc& pc);

}  // namespace setup
