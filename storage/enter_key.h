// The dialogues of this folder that wait for Enter and drop every other key.
#pragma once

#include "ui/program_context.h"

namespace storage {

inline constexpr char kEnterKey = 13;

inline void WaitForEnter(ui::ProgramContext& ctx) {
  while (ctx.pc.Keys().ReadKey() != kEnterKey) {
  }
}

}  // namespace storage
