// Terminal input to PC key presses. Terminals send text and escape sequences; the programs expect
// what the PC's keyboard service returns: an ASCII code and a scan code. The translation is done
// once, here, as a pure function of the bytes received, so that it can be checked against the
// byte sequences of many terminals without a live one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

namespace platform::terminal {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
inline constexpr int kEscDelayMs = 50;

struct KeyDecoderOptions {
  // Characters beyond ASCII arrive as UTF-8; otherwise each byte is one Latin-1 character.
  bool utf8 = true;
  // rxvt sends Shift-F1 to Shift-F10 as ESC [23~ to ESC [34~; the VT220 convention of xterm and
  // the Linux console has F11 and F12 there and Shift-F1 from ESC [25~ on.
  bool rxvtFunctionKeys = false;
};

struct DecodedInput {
  std::vector<KeyPress> keys;
  // Bytes taken; what is left is the beginning of a sequence that is still arriving.
  std::size_t consumed = 0;
};

// Decodes the bytes received so far. When escDelayOver is false, an incomplete sequence at the
// end is left for the next call; when it is true (no more bytes came within kEscDelayMs), it is
// taken as it stands: a lone Esc is the Esc key, Esc and one character is Alt with that key.
// Sequences that name no key of the PC are consumed without a key.
DecodedInput DecodeTerminalInput(std::string_view bytes, bool escDelayOver,
                                 const KeyDecoderOptions& options = {});

}  // namespace platform::terminal
