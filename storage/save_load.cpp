// Placeholder: owner replaces this file.
#include "storage/save_load.h"

namespace storage {
void SaveDay(ui::ProgramContext&) {}
void LoadDay(ui::ProgramContext&) {}
}  // namespace storage
