// The window's keyboard as the PC's: SDL key and text events become the (ASCII code, scan code)
// pairs that the BIOS keyboard service returns. Scan codes follow the key's position on the US
// layout, as on the PC; typed characters come from the text events, so that the host's layout,
// dead keys and umlauts work, and are turned into code page 437.
//
// Alt combinations are made with the left Alt key; the right one is AltGr, as with a German
// keyboard driver on the PC, and types the characters of the layout.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

namespace platform::window {

// A key of the PC, or one of the keys that belong to the window: F11 and Alt+Enter switch full
// screen, F12 the sound; no program uses them. F1 shows the program's help, and reaches a
// program that has none as its key.
struct PcKeyAction {
  enum class Kind { kKey, kPrintScreen, kFullScreen, kSound, kHelp };
  Kind kind = Kind::kKey;
  KeyPress key{};
  bool operator==(const PcKeyAction&) const = default;
};

// The PC scan code of the key at this position, 0 for a key the PC keyboard lacks.
std::uint8_t PcScanCode(SDL_Scancode scancode);

// Pairs each text event with the key press that caused it. SDL sends a key's key-down event
// first and its text, if any, right after it.
class KeyTranslator {
 public:
  // The key press of a key that types no text (Enter, arrows, function keys, Ctrl and Alt
  // combinations), or nothing when the key types text or has no meaning on the PC.
  std::optional<PcKeyAction> KeyDown(const SDL_Keysym& key);
  // The typed characters in code page 437 with the scan code of the key that typed them;
  // characters the code page lacks are dropped. Nothing when the text belongs to a key
  // already reported by KeyDown (Alt-H types "h" on some systems).
  std::vector<KeyPress> TextInput(std::string_view utf8);

 private:
  bool textTaken_ = false;
  std::uint8_t pendingScan_ = 0;
};

}  // namespace platform::window
