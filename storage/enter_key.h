// The keys of this folder's dialogues: Enter, which ends a wait, and letters in upper case.
#pragma once

#include "ui/program_context.h"

namespace storage {

inline constexpr char kEnterKey = 13;

inline void WaitForEnter(ui::ProgramContext& ctx) {
  while (ctx.pc.Keys().ReadKey() != kEnterKey) {
  }
}

// Keys are code page 437 bytes: only a to z have capitals here, whatever the host's locale.
inline constexpr char AsciiUpper(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

// Reads a key and gives a lower-case letter as its capital.
inline char ReadUpperKey(ui::ProgramContext& ctx) {
  return AsciiUpper(ctx.pc.Keys().ReadKey());
}

}  // namespace storage
