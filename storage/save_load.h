// The save and load dialogues of the day file.
#pragma once

#include "ui/program_context.h"

namespace storage {

void SaveDay(ui::ProgramContext& ctx);
void LoadDay(ui::ProgramContext& ctx);

}  // namespace storage
