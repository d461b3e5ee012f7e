/*
 * Builds ASCII and scan code pairs from constant tables and arithmetic, with no state kept between
 * calls. ScanCodeOf searches the layout rows and is the base of the character functions: AsciiKey,
 * GermanLetterScanCode, CtrlKey and the letters of AltKey take their scan codes from it, so a
 * change to kKeyRows reaches them all. Function and cursor keys instead pick their code by key and
 * modifier and leave through ExtendedKey.
 */
#include "platform/pc/pc_keyboard.h"

#include <array>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// The rows of the US layout, unshifted and shifted, with the scan code of their first key.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstScan;
};
// A key's scan code is firstScan plus its position in the string, so no key may be left out and
// both strings of a row must line up. The third key of the third row, d, has 30 + 2 = 32.
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
}};

constexpr bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Sets the bit that separates the cases: 'A' (0x41) becomes 'a' (0x61), and a lower-case letter
// stays. This holds for letters only, so callers test IsLetter first.
constexpr char LowerLetter(char c) {
  return static_cast<char>(c | 0x20);
}

// Codes of the function keys in groups of ten: F1 to F10 alone, with Shift, Ctrl and Alt; and
// in pairs for F11 and F12, which came later.
struct FunctionCodes {
  std::uint8_t f1;
  std::uint8_t f11;
};

constexpr FunctionCodes FunctionCodesWith(KeyModifier modifier) {
  switch (modifier) {
    case KeyModifier::kShift:
      return {84, 135};
    case KeyModifier::kCtrl:
      return {94, 137};
    case KeyModifier::kAlt:
      return {104, 139};
    case KeyModifier::kNone:
      break;
  }
  return {59, 133};
}

struct NavigationCodes {
  std::uint8_t plain, ctrl, alt;
};

constexpr NavigationCodes NavigationCodesOf(NavigationKey key) {
  switch (key) {
    case NavigationKey::kHome:
      return {71, 119, 151};
    case NavigationKey::kUp:
      return {72, 141, 152};
    case NavigationKey::kPageUp:
      return {73, 132, 153};
    case NavigationKey::kLeft:
      return {75, 115, 155};
    case NavigationKey::kRight:
      return {77, 116, 157};
    case NavigationKey::kEnd:
      return {79, 117, 159};
    case NavigationKey::kDown:
      return {80, 145, 160};
    case NavigationKey::kPageDown:
      return {81, 118, 161};
    case NavigationKey::kInsert:
      return {82, 146, 162};
    case NavigationKey::kDelete:
      break;
  }
  return {83, 147, 163};
}

}  // namespace

std::uint8_t ScanCodeOf(char c) {
  // The space bar stands in none of the rows, so it is answered before the search.
  if (c == ' ') return kScanSpace;
  for (const KeyRow& row : kKeyRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      const std::size_t at = keys.find(c);
      // The string that matched is not reported, so 'a' and 'A' both give 30.
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
    }
  }
  return 0;
}

KeyPress AsciiKey(char c) {
  return {static_cast<std::uint8_t>(c), ScanCodeOf(c)};
}

std::uint8_t GermanLetterScanCode(std::uint8_t cp437) {
  switch (cp437) {
    case 0x81:  // ü
    case 0x9A:  // Ü
      // The bracket is the eleventh key of its row, so ü gets 16 + 10 = 26.
      return ScanCodeOf('[');
    case 0x94:  // ö
    case 0x99:  // Ö
      return ScanCodeOf(';');
    case 0x84:  // ä
    case 0x8E:  // Ä
      return ScanCodeOf('\'');
    case 0xE1:  // ß
      return ScanCodeOf('-');
    default:
      return 0;
  }
}

std::optional<KeyPress> AltKey(char key) {
  if (IsLetter(key)) return ExtendedKey(ScanCodeOf(LowerLetter(key)));
  // The digits follow the order of the keys, where 0 comes after 9: '1' gives 120, '9' gives 128,
  // and '0' takes 129 below.
  if (key >= '1' && key <= '9') return ExtendedKey(static_cast<std::uint8_t>(120 + (key - '1')));
  switch (key) {
    case '0':
      return ExtendedKey(129);
    case '-':
      return ExtendedKey(130);
    case '=':
      return ExtendedKey(131);
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> CtrlKey(char key) {
  if (IsLetter(key)) {
    // For 'c' or 'C' this is 99 - 97 + 1 = 3 with scan code 46, the same pair as kCtrlCKey.
    return KeyPress{static_cast<std::uint8_t>(LowerLetter(key) - 'a' + 1), ScanCodeOf(key)};
  }
  // Ctrl takes 64 off the character's code: @ [ \ ] ^ and _ give 0 and 27 to 31, typed on the
  // keys 2 [ \ ] 6 and -.
  constexpr std::pair<char, std::uint8_t> kOthers[] = {{'2', 0},  {'[', 27}, {'\\', 28},
                                                       {']', 29}, {'6', 30}, {'-', 31}};
  // Only the unshifted character names the key: '6' gives 30, while '^' gives nothing.
  for (const auto& [other, control] : kOthers) {
    if (key == other) return KeyPress{control, ScanCodeOf(key)};
  }
  return std::nullopt;
}

std::optional<KeyPress> FunctionKey(int n, KeyModifier modifier) {
  const FunctionCodes codes = FunctionCodesWith(modifier);
  // Shift with F5 gives 84 + 5 - 1 = 88. F11 and F12 need their own base because their codes do
  // not follow on from F10.
  if (n >= 1 && n <= 10) return ExtendedKey(static_cast<std::uint8_t>(codes.f1 + n - 1));
  if (n == 11 || n == 12) return ExtendedKey(static_cast<std::uint8_t>(codes.f11 + n - 11));
  return std::nullopt;
}

KeyPress NavigationKeyPress(NavigationKey key, KeyModifier modifier) {
  const NavigationCodes codes = NavigationCodesOf(key);
  switch (modifier) {
    case KeyModifier::kCtrl:
      return ExtendedKey(codes.ctrl);
    case KeyModifier::kAlt:
      return ExtendedKey(codes.alt);
    case KeyModifier::kNone:
    case KeyModifier::kShift:
      break;
  }
  return ExtendedKey(codes.plain);
}

// This only tells; NavigationKeyPress returns the code for such a combination all the same.
bool EnhancedKeyboardOnly(NavigationKey key, KeyModifier modifier) {
  if (modifier == KeyModifier::kAlt) return true;
  if (modifier != KeyModifier::kCtrl) return false;
  return key == NavigationKey::kUp || key == NavigationKey::kDown ||
         key == NavigationKey::kInsert || key == NavigationKey::kDelete;
}

}  // namespace platform
