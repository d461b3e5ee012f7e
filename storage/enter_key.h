// The keys of this folder's dialogues: Enter, which ends a wait, and letters in upper case.
#pragma once

#include "common/cp437.h"
#include "ui/program_context.h"

namespace storage {

inline constexpr char kEnterKey = 13;

inline void WaitForEnter(ui::ProgramContext& ctx) {
  while (ctx.pc.Keys().ReadKey() != kEnterKey) {
  }
}

// Reads a key and gives a lower-case letter as its capital.
inline char ReadUpperKey(ui::ProgramContext& ctx) {
  return platform::AsciiUpper(ctx.pc.Keys().ReadKey());
}

}  // namespace storage
