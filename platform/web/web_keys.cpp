#include "platform/web/web_keys.h"

#include <cctype>
#include <charconv>

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/pc/pc_keyboard.h"

namespace platform::web {
namespace {

// The character that the key at this place types on the US layout without Shift; 0 for a key
// that types none.
char UsCharacterAt(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  struct Place {
    std::string_view code;
    char character;
  };
  static constexpr Place kPlaces[] = {
      {"Minus", '-'},      {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
      {"Backslash", '\\'},  // the 102-key keyboard's key left of Enter
      {"Semicolon", ';'},  {"Quote", '\''}, {"Backquote", '`'},   {"Comma", ','},
      {"Period", '.'},     {"Slash", '/'},  {"Space", ' '},
  };
  for (const Place& place : kPlaces) {
    if (place.code == code) return place.character;
  }
  return 0;
}

std::optional<int> FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
  int n = 0;
  const auto [end, error] = std::from_chars(code.data() + 1, code.data() + code.size(), n);
  if (error != std::errc() || end != code.data() + code.size() || n < 1 || n > 12) {
    return std::nullopt;
  }
  return n;
}

// The cursor block's keys and the keypad's keys that stand for them.
struct NavigationPlace {
  std::string_view cursorBlock;
  std::string_view keypad;
  NavigationKey key;
};
constexpr NavigationPlace kNavigationPlaces[] = {
    {"Home", "Numpad7", NavigationKey::kHome},
    {"ArrowUp", "Numpad8", NavigationKey::kUp},
    {"PageUp", "Numpad9", NavigationKey::kPageUp},
    {"ArrowLeft", "Numpad4", NavigationKey::kLeft},
    {"ArrowRight", "Numpad6", NavigationKey::kRight},
    {"End", "Numpad1", NavigationKey::kEnd},
    {"ArrowDown", "Numpad2", NavigationKey::kDown},
    {"PageDown", "Numpad3", NavigationKey::kPageDown},
    {"Insert", "Numpad0", NavigationKey::kInsert},
    {"Delete", "NumpadDecimal", NavigationKey::kDelete},
};

std::optional<NavigationKey> KeypadNavigationKey(std::string_view code) {
  for (const NavigationPlace& place : kNavigationPlaces) {
    if (place.keypad == code) return place.key;
  }
  return std::nullopt;
}

// The cursor block, and the keypad when Num Lock is off.
std::optional<NavigationKey> NavigationKeyAt(std::string_view code, bool numLock) {
  for (const NavigationPlace& place : kNavigationPlaces) {
    if (place.cursorBlock == code) return place.key;
  }
  if (numLock) return std::nullopt;
  return KeypadNavigationKey(code);
}

// PC scan codes of the keys that type no character and are no function or cursor key.
struct ScanOfKey {
  std::string_view code;
  std::uint8_t scan;
};
constexpr ScanOfKey kOtherScans[] = {
    {"Escape", kScanEsc},
    {"Backspace", kScanBackspace},
    {"Tab", kScanTab},
    {"Enter", kScanEnter},
    {"NumpadEnter", kScanEnter},
    {"ControlLeft", kScanCtrl},
    {"ControlRight", kScanCtrl},
    {"ShiftLeft", kScanLeftShift},
    {"ShiftRight", kScanRightShift},
    {"NumpadMultiply", kScanKeypadMultiply},
    {"AltLeft", kScanAlt},
    {"AltRight", kScanAlt},
    {"CapsLock", kScanCapsLock},
    {"NumLock", kScanNumLock},
    {"ScrollLock", kScanScrollLock},
    {"NumpadSubtract", kScanKeypadMinus},
    {"Numpad5", kScanKeypad5},
    {"NumpadAdd", kScanKeypadPlus},
    {"IntlBackslash", kScanExtraKey},
    {"F11", kScanF11},
    {"F12", kScanF12},
};

PcKeyAction Key(KeyPress key) {
  return {PcKeyAction::Kind::kKey, key};
}

// Enter, Esc, Backspace and Tab: control characters of their own.
std::optional<KeyPress> ControlCharacterKey(std::string_view code, bool shift, bool ctrl) {
  if (code == "Enter" || code == "NumpadEnter") return ctrl ? kCtrlEnterKey : kEnterKey;
  if (code == "Escape") return kEscKey;
  if (code == "Backspace") return ctrl ? kCtrlBackspaceKey : kBackspaceKey;
  if (code == "Tab") return shift ? kShiftTabKey : kTabKey;
  return std::nullopt;
}

// The one code point of a key that types a character; nothing for a key name ("Shift",
// "Dead") or a broken sequence.
std::optional<char32_t> SingleCodePoint(std::string_view utf8) {
  const Utf8Char c = DecodeUtf8(utf8);
  if (!c.valid || c.length != utf8.size()) return std::nullopt;
  return c.codePoint;
}

// Ctrl with a letter gives 1 (A) to 26 (Z): the letter of the host's layout, the scan code of
// the key's place. Ctrl with [ \ ] 6 - and 2 goes by the place.
std::optional<KeyPress> CtrlKeyOf(const DomKeyEvent& event) {
  const auto typed = SingleCodePoint(event.key);
  const bool typedLetter = typed && *typed < 0x80 && std::isalpha(static_cast<int>(*typed)) != 0;
  const char key = typedLetter ? static_cast<char>(*typed) : UsCharacterAt(event.code);
  const auto control = CtrlKey(key);
  if (!control) return std::nullopt;
  return KeyPress{control->ascii, PcScanCode(event.code)};
}

KeyModifier ModifierOf(const DomKeyEvent& event) {
  if (event.alt) return KeyModifier::kAlt;
  if (event.ctrl) return KeyModifier::kCtrl;
  if (event.shift) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

}  // namespace

std::uint8_t PcScanCode(std::string_view code) {
  if (const char c = UsCharacterAt(code)) return ScanCodeOf(c);
  if (code == "NumpadDivide") return ScanCodeOf('/');
  // F1 to F10 have their codes as scan codes; F11 and F12 sit apart.
  if (const auto n = FunctionKeyNumber(code); n && *n <= 10) return FunctionKey(*n)->scan;
  if (const auto key = KeypadNavigationKey(code)) return NavigationKeyPress(*key).scan;
  for (const ScanOfKey& entry : kOtherScans) {
    if (entry.code == code) return entry.scan;
  }
  return 0;
}

std::optional<PcKeyAction> TranslateKey(const DomKeyEvent& event) {
  if (event.code == "PrintScreen") return PcKeyAction{PcKeyAction::Kind::kPrintScreen, {}};
  if (const auto n = FunctionKeyNumber(event.code)) {
    return Key(*FunctionKey(*n, ModifierOf(event)));
  }
  if (const auto nav = NavigationKeyAt(event.code, event.numLock)) {
    // The page gives the cursor keys' codes of the first PC keyboards, as the window does.
    const KeyModifier modifier = event.alt    ? KeyModifier::kAlt
                                 : event.ctrl ? KeyModifier::kCtrl
                                              : KeyModifier::kNone;
    if (EnhancedKeyboardOnly(*nav, modifier)) return std::nullopt;
    return Key(NavigationKeyPress(*nav, modifier));
  }
  if (event.alt && event.ctrl) return std::nullopt;
  if (const auto control = ControlCharacterKey(event.code, event.shift, event.ctrl)) {
    if (event.alt) return std::nullopt;
    return Key(*control);
  }
  if (event.alt) {
    const char key = UsCharacterAt(event.code);
    if (key == 0) return std::nullopt;
    const auto press = AltKey(key);
    if (!press) return std::nullopt;
    return Key(*press);
  }
  if (event.ctrl) {
    const auto press = CtrlKeyOf(event);
    if (!press) return std::nullopt;
    return Key(*press);
  }
  const auto typed = SingleCodePoint(event.key);
  if (!typed || *typed < 0x20 || *typed == 0x7F) return std::nullopt;
  const std::uint8_t byte = Cp437FromCodePoint(*typed);
  if (byte == '?' && *typed != U'?') return std::nullopt;
  return Key(KeyPress{byte, PcScanCode(event.code)});
}

}  // namespace platform::web
