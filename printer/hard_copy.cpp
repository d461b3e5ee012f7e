// Placeholder: owner replaces this file.
#include "printer/hard_copy.h"

namespace printer {
bool ReadPrinterConfig(ui::ProgramContext&) { return false; }
void HardCopy(ui::ProgramContext&, std::uint16_t) {}
}  // namespace printer
