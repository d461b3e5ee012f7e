// The PC keyboard as the BIOS keyboard service reports it: each key press is an ASCII code and a
// scan code. Scan codes number the keys by their place on the keyboard, named here after the US
// layout; an extended key (cursor and function keys, Alt combinations) has ASCII 0 and a code of
// its own in place of the scan code. Every front end builds its key presses from these facts.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/pc.h"

namespace platform {

// Scan codes of the keys that the front ends name; the keys that type a character have theirs
// from ScanCodeOf.
inline constexpr std::uint8_t kScanEsc = 1;
inline constexpr std::uint8_t kScanBackspace = 14;
inline constexpr std::uint8_t kScanTab = 15;
inline constexpr std::uint8_t kScanEnter = 28;
inline constexpr std::uint8_t kScanCtrl = 29;
inline constexpr std::uint8_t kScanLeftShift = 42;
inline constexpr std::uint8_t kScanRightShift = 54;
inline constexpr std::uint8_t kScanKeypadMultiply = 55;
inline constexpr std::uint8_t kScanAlt = 56;
inline constexpr std::uint8_t kScanSpace = 57;
inline constexpr std::uint8_t kScanCapsLock = 58;
inline constexpr std::uint8_t kScanNumLock = 69;
inline constexpr std::uint8_t kScanScrollLock = 70;
inline constexpr std::uint8_t kScanKeypadMinus = 74;
inline constexpr std::uint8_t kScanKeypad5 = 76;
inline constexpr std::uint8_t kScanKeypadPlus = 78;
// The 102-key keyboard's extra key left of Z (< and > on the German layout).
inline constexpr std::uint8_t kScanExtraKey = 86;
// The places of F11 and F12; pressed, they report the extended codes of FunctionKey.
inline constexpr std::uint8_t kScanF11 = 87;
inline constexpr std::uint8_t kScanF12 = 88;

// The keys that type control characters.
inline constexpr KeyPress kEnterKey{13, kScanEnter};
inline constexpr KeyPress kCtrlEnterKey{10, kScanEnter};
inline constexpr KeyPress kEscKey{27, kScanEsc};
inline constexpr KeyPress kBackspaceKey{8, kScanBackspace};
inline constexpr KeyPress kCtrlBackspaceKey{127, kScanBackspace};
inline constexpr KeyPress kTabKey{9, kScanTab};
inline constexpr KeyPress kShiftTabKey{0, kScanTab};  // Shift-Tab is an extended key
inline constexpr KeyPress kSpaceKey{' ', kScanSpace};
// Ctrl-C: the key of the C (scan code 46) with control character 3.
inline constexpr KeyPress kCtrlCKey{3, 46};

constexpr KeyPress ExtendedKey(std::uint8_t code) {
  return {0, code};
}

// The scan code of the key that types this ASCII character on the US layout, with or without
// Shift; 0 for a character that no key types.
std::uint8_t ScanCodeOf(char c);

// A typed ASCII character with the scan code of its key.
KeyPress AsciiKey(char c);

// The German layout types ü, ö and ä (either case) and ß on the keys where the US layout has
// [ ; ' and -. The scan code for such a code page 437 character; 0 for any other.
std::uint8_t GermanLetterScanCode(std::uint8_t cp437);

// Alt with a letter gives ASCII 0 and the letter key's scan code, with the digits 1 to 9 and 0
// the codes 120 to 129, with - and = 130 and 131. Nothing for any other key.
std::optional<KeyPress> AltKey(char key);

// Ctrl with a letter types control characters 1 to 26 with the letter key's scan code; Ctrl
// with the keys [ \ ] 6 and - types 27 to 31, Ctrl-2 types 0 (an extended key with the scan code
// of 2). Nothing for any other key.
std::optional<KeyPress> CtrlKey(char key);

// The one modifier that decides the code of a function or cursor key.
enum class KeyModifier { kNone, kShift, kCtrl, kAlt };

// F1 to F12 (n from 1 to 12), alone or with a modifier; nothing for other numbers.
std::optional<KeyPress> FunctionKey(int n, KeyModifier modifier = KeyModifier::kNone);

// The keys of the cursor block, which the keypad gives too while Num Lock is off.
enum class NavigationKey {
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete
};

// A cursor key alone or with Ctrl or Alt; Shift leaves its code as it is.
KeyPress NavigationKeyPress(NavigationKey key, KeyModifier modifier = KeyModifier::kNone);

// Ctrl with Up, Down, Ins and Del, and Alt with any cursor key, came with the enhanced keyboard;
// the first PC keyboards had no code for them.
bool EnhancedKeyboardOnly(NavigationKey key, KeyModifier modifier);

}  // namespace platform
