// Placeholder: owner replaces this file.
#include "setup/printer_setup.h"

namespace setup {
void RunPrinterSetup(platform::Pc&) {}
}  // namespace setup
