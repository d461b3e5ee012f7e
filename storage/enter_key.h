// The keys of this folder's dialogues: Enter, which ends a wait, ESC, which leaves a dialogue
// that waits on a drive, and letters in upper case.
#pragma once

#include "common/cp437.h"
#include "ui/program_context.h"

namespace storage {

inline constexpr char kEnterKey = 13;
inline constexpr char kEscapeKey = 27;

inline void WaitForEnter(ui::ProgramContext& ctx) {
  while (ctx.pc.Keys().ReadKey() != kEnterKey) {
  }
}

// Waits for Enter or ESC, other keys ignored; true for Enter. A wait that the player can only
// leave with Enter would hold the player in a dialogue that repeats on a drive that is not ready.
inline bool WaitForEnterOrEscape(ui::ProgramContext& ctx) {
  for (;;) {
    const char key = ctx.pc.Keys().ReadKey();
    if (key == kEnterKey) return true;
    if (key == kEscapeKey) return false;
  }
}

// Reads a key and gives a lower-case letter as its capital.
inline char ReadUpperKey(ui::ProgramContext& ctx) {
  return platform::AsciiUpper(ctx.pc.Keys().ReadKey());
}

}  // namespace storage
