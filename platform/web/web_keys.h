// The page's keyboard as the PC's: a browser's keydown event becomes the (ASCII code, scan code)
// pair that the BIOS keyboard service returns. The event's code names the key's place, which
// gives the scan code as on the PC; its key is the character that the host's layout types there
// (z on the German layout's Y key, umlauts, < and > beside the left Shift), turned into code
// page 437. Alt combinations go by the place; AltGr is not Alt and types the layout's characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pc/pc.h"

namespace platform::web {

// What the page passes on of a keydown event.
struct DomKeyEvent {
  std::string_view code;  // KeyboardEvent.code, such as "KeyA", "Digit1", "ArrowLeft"
  std::string_view key;   // KeyboardEvent.key: the typed character (UTF-8) or a key name
  bool shift = false;
  bool ctrl = false;    // not when AltGr is held
  bool alt = false;     // the Alt key, not AltGr
  bool numLock = true;  // the keypad types digits
};

struct PcKeyAction {
  enum class Kind { kKey, kPrintScreen };
  Kind kind = Kind::kKey;
  KeyPress key{};
  bool operator==(const PcKeyAction&) const = default;
};

// The PC scan code of the key at this place, 0 for a key the PC keyboard lacks.
std::uint8_t PcScanCode(std::string_view code);

// The PC's key press for the event, or nothing for a key that means nothing to the PC (a
// modifier alone, a dead key, a character outside code page 437).
std::optional<PcKeyAction> TranslateKey(const DomKeyEvent& event);

}  // namespace platform::web
