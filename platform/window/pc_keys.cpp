#include "platform/window/pc_keys.h"

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/pc/pc_keyboard.h"

namespace platform::window {
namespace {

// The character that the key at this place types on the US layout without Shift; 0 for a key
// that types none.
char UsCharacterAt(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:  // the key left of Enter on the 102-key keyboard
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    case SDL_SCANCODE_SPACE:
      return ' ';
    default:
      return 0;
  }
}

std::optional<int> FunctionKeyNumber(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return 1 + (scancode - SDL_SCANCODE_F1);
  }
  return std::nullopt;
}

// The cursor block's keys and the keypad's keys that stand for them.
struct NavigationPlace {
  SDL_Scancode cursorBlock;
  SDL_Scancode keypad;
  NavigationKey key;
};
constexpr NavigationPlace kNavigationPlaces[] = {
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, NavigationKey::kHome},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, NavigationKey::kUp},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, NavigationKey::kPageUp},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, NavigationKey::kLeft},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, NavigationKey::kRight},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, NavigationKey::kEnd},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, NavigationKey::kDown},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, NavigationKey::kPageDown},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, NavigationKey::kInsert},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, NavigationKey::kDelete},
};

std::optional<NavigationKey> KeypadNavigationKey(SDL_Scancode scancode) {
  for (const NavigationPlace& place : kNavigationPlaces) {
    if (place.keypad == scancode) return place.key;
  }
  return std::nullopt;
}

// The cursor block, and the keypad when Num Lock is off.
std::optional<NavigationKey> NavigationKeyAt(SDL_Scancode scancode, bool numLock) {
  for (const NavigationPlace& place : kNavigationPlaces) {
    if (place.cursorBlock == scancode) return place.key;
  }
  if (numLock) return std::nullopt;
  return KeypadNavigationKey(scancode);
}

// PC scan codes of the keys that type no character and are no function or cursor key.
struct ScanOfKey {
  SDL_Scancode key;
  std::uint8_t scan;
};
constexpr ScanOfKey kOtherScans[] = {
    {SDL_SCANCODE_ESCAPE, kScanEsc},
    {SDL_SCANCODE_BACKSPACE, kScanBackspace},
    {SDL_SCANCODE_TAB, kScanTab},
    {SDL_SCANCODE_RETURN, kScanEnter},
    {SDL_SCANCODE_KP_ENTER, kScanEnter},
    {SDL_SCANCODE_LCTRL, kScanCtrl},
    {SDL_SCANCODE_RCTRL, kScanCtrl},
    {SDL_SCANCODE_LSHIFT, kScanLeftShift},
    {SDL_SCANCODE_RSHIFT, kScanRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, kScanKeypadMultiply},
    {SDL_SCANCODE_LALT, kScanAlt},
    {SDL_SCANCODE_RALT, kScanAlt},
    {SDL_SCANCODE_CAPSLOCK, kScanCapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, kScanNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kScanScrollLock},
    {SDL_SCANCODE_KP_MINUS, kScanKeypadMinus},
    {SDL_SCANCODE_KP_5, kScanKeypad5},
    {SDL_SCANCODE_KP_PLUS, kScanKeypadPlus},
    {SDL_SCANCODE_NONUSBACKSLASH, kScanExtraKey},
    {SDL_SCANCODE_F11, kScanF11},
    {SDL_SCANCODE_F12, kScanF12},
};

PcKeyAction Key(KeyPress key) {
  return {PcKeyAction::Kind::kKey, key};
}

// Enter, Esc, Backspace and Tab: control characters of their own.
std::optional<KeyPress> ControlCharacterKey(SDL_Scancode scancode, bool shift, bool ctrl) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return ctrl ? kCtrlEnterKey : kEnterKey;
    case SDL_SCANCODE_ESCAPE:
      return kEscKey;
    case SDL_SCANCODE_BACKSPACE:
      return ctrl ? kCtrlBackspaceKey : kBackspaceKey;
    case SDL_SCANCODE_TAB:
      return shift ? kShiftTabKey : kTabKey;
    default:
      return std::nullopt;
  }
}

// Alt goes by the key's place: the letter or digit that the US layout has there.
std::optional<KeyPress> AltKeyAt(SDL_Scancode scancode) {
  const char key = UsCharacterAt(scancode);
  if (key == 0) return std::nullopt;
  return AltKey(key);
}

// Ctrl with a letter gives 1 (A) to 26 (Z): the letter of the host's layout, the scan code of
// the key's position.
std::optional<KeyPress> CtrlKeyOf(const SDL_Keysym& key) {
  char letter = 0;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    letter = static_cast<char>(key.sym);
  } else if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    letter = UsCharacterAt(key.scancode);
  } else {
    return std::nullopt;
  }
  return KeyPress{CtrlKey(letter)->ascii, PcScanCode(key.scancode)};
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode scancode) {
  if (const char c = UsCharacterAt(scancode)) return ScanCodeOf(c);
  if (scancode == SDL_SCANCODE_KP_DIVIDE) return ScanCodeOf('/');
  // F1 to F10 have their codes as scan codes; F11 and F12 sit apart.
  if (const auto n = FunctionKeyNumber(scancode)) return FunctionKey(*n)->scan;
  if (const auto key = KeypadNavigationKey(scancode)) return NavigationKeyPress(*key).scan;
  for (const ScanOfKey& entry : kOtherScans) {
    if (entry.key == scancode) return entry.scan;
  }
  return 0;
}

std::optional<PcKeyAction> KeyTranslator::KeyDown(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_LALT) != 0;
  pendingScan_ = PcScanCode(key.scancode);
  // With Ctrl or Alt held a key types no character on the PC, whatever text the host sends.
  textTaken_ = ctrl || alt;

  std::optional<KeyPress> press;
  if (key.scancode == SDL_SCANCODE_PRINTSCREEN) {
    textTaken_ = true;
    return PcKeyAction{PcKeyAction::Kind::kPrintScreen, {}};
  }
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0)) {
    textTaken_ = true;
    return PcKeyAction{PcKeyAction::Kind::kFullScreen, {}};
  }
  if (key.scancode == SDL_SCANCODE_F12) {
    textTaken_ = true;
    return PcKeyAction{PcKeyAction::Kind::kSound, {}};
  }
  if (key.scancode == SDL_SCANCODE_F1 && !shift && !ctrl && !alt) {
    textTaken_ = true;
    return PcKeyAction{PcKeyAction::Kind::kHelp, *FunctionKey(1)};
  }
  if (const auto n = FunctionKeyNumber(key.scancode)) {
    press = FunctionKey(*n, alt     ? KeyModifier::kAlt
                            : ctrl  ? KeyModifier::kCtrl
                            : shift ? KeyModifier::kShift
                                    : KeyModifier::kNone);
  } else if (const auto nav = NavigationKeyAt(key.scancode, (key.mod & KMOD_NUM) != 0)) {
    // The window gives the cursor keys' codes of the first PC keyboards.
    const KeyModifier modifier = alt    ? KeyModifier::kAlt
                                 : ctrl ? KeyModifier::kCtrl
                                        : KeyModifier::kNone;
    if (!EnhancedKeyboardOnly(*nav, modifier)) press = NavigationKeyPress(*nav, modifier);
  } else if (alt && ctrl) {
    return std::nullopt;
  } else if (const auto control = ControlCharacterKey(key.scancode, shift, ctrl)) {
    if (!alt) press = control;
  } else if (alt) {
    press = AltKeyAt(key.scancode);
  } else if (ctrl) {
    press = CtrlKeyOf(key);
  }
  if (!press) return std::nullopt;
  textTaken_ = true;
  return Key(*press);
}

std::vector<KeyPress> KeyTranslator::TextInput(std::string_view utf8) {
  std::vector<KeyPress> keys;
  if (textTaken_) {
    textTaken_ = false;
    return keys;
  }
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Char c = DecodeUtf8(rest);
    rest.remove_prefix(c.length);
    const char32_t cp = c.codePoint;
    if (cp < 0x20 || cp == 0x7F) continue;
    const std::uint8_t byte = Cp437FromCodePoint(cp);
    if (byte == '?' && cp != U'?') continue;
    keys.push_back({byte, pendingScan_});
    pendingScan_ = 0;
  }
  return keys;
}

}  // namespace platform::window
