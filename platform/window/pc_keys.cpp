#include "platform/window/pc_keys.h"

#include "platform/cp437.h"

namespace platform::window {
namespace {

// PC scan codes of the letters A to Z.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// PC scan codes of the other keys by their position.
struct ScanOfKey {
  SDL_Scancode key;
  std::uint8_t scan;
};
constexpr ScanOfKey kOtherScans[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_KP_ENTER, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_RCTRL, 29},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_DIVIDE, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_RALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
};

// The extended codes of the function keys plain, with Shift, Ctrl and Alt.
struct FunctionKeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr KeyPress Extended(std::uint8_t scan) {
  return {0, scan};
}

PcKeyAction Key(KeyPress key) {
  return {PcKeyAction::Kind::kKey, key};
}

std::optional<FunctionKeyCodes> FunctionKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    const auto n = static_cast<std::uint8_t>(scancode - SDL_SCANCODE_F1);
    return FunctionKeyCodes{static_cast<std::uint8_t>(59 + n), static_cast<std::uint8_t>(84 + n),
                            static_cast<std::uint8_t>(94 + n), static_cast<std::uint8_t>(104 + n)};
  }
  if (scancode == SDL_SCANCODE_F11) return FunctionKeyCodes{133, 135, 137, 139};
  if (scancode == SDL_SCANCODE_F12) return FunctionKeyCodes{134, 136, 138, 140};
  return std::nullopt;
}

// The scan codes of the cursor block, and of the keypad when Num Lock is off; with Ctrl.
struct NavigationCodes {
  std::uint8_t plain, ctrl;  // ctrl 0: no code with Ctrl
};

std::optional<NavigationCodes> NavigationKey(SDL_Scancode scancode, bool numLock) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
      return NavigationCodes{71, 119};
    case SDL_SCANCODE_UP:
      return NavigationCodes{72, 0};
    case SDL_SCANCODE_PAGEUP:
      return NavigationCodes{73, 132};
    case SDL_SCANCODE_LEFT:
      return NavigationCodes{75, 115};
    case SDL_SCANCODE_RIGHT:
      return NavigationCodes{77, 116};
    case SDL_SCANCODE_END:
      return NavigationCodes{79, 117};
    case SDL_SCANCODE_DOWN:
      return NavigationCodes{80, 0};
    case SDL_SCANCODE_PAGEDOWN:
      return NavigationCodes{81, 118};
    case SDL_SCANCODE_INSERT:
      return NavigationCodes{82, 0};
    case SDL_SCANCODE_DELETE:
      return NavigationCodes{83, 0};
    default:
      break;
  }
  if (numLock) return std::nullopt;
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return NavigationKey(SDL_SCANCODE_HOME, true);
    case SDL_SCANCODE_KP_8:
      return NavigationKey(SDL_SCANCODE_UP, true);
    case SDL_SCANCODE_KP_9:
      return NavigationKey(SDL_SCANCODE_PAGEUP, true);
    case SDL_SCANCODE_KP_4:
      return NavigationKey(SDL_SCANCODE_LEFT, true);
    case SDL_SCANCODE_KP_6:
      return NavigationKey(SDL_SCANCODE_RIGHT, true);
    case SDL_SCANCODE_KP_1:
      return NavigationKey(SDL_SCANCODE_END, true);
    case SDL_SCANCODE_KP_2:
      return NavigationKey(SDL_SCANCODE_DOWN, true);
    case SDL_SCANCODE_KP_3:
      return NavigationKey(SDL_SCANCODE_PAGEDOWN, true);
    case SDL_SCANCODE_KP_0:
      return NavigationKey(SDL_SCANCODE_INSERT, true);
    case SDL_SCANCODE_KP_PERIOD:
      return NavigationKey(SDL_SCANCODE_DELETE, true);
    default:
      return std::nullopt;
  }
}

// Enter, Esc, Backspace and Tab: control characters of their own.
std::optional<KeyPress> ControlCharacterKey(SDL_Scancode scancode, bool shift, bool ctrl) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyPress{static_cast<std::uint8_t>(ctrl ? 10 : 13), 28};
    case SDL_SCANCODE_ESCAPE:
      return KeyPress{27, 1};
    case SDL_SCANCODE_BACKSPACE:
      return KeyPress{static_cast<std::uint8_t>(ctrl ? 127 : 8), 14};
    case SDL_SCANCODE_TAB:
      return shift ? Extended(15) : KeyPress{9, 15};
    default:
      return std::nullopt;
  }
}

// Alt with a letter gives the letter key's scan code; with a digit 120 (1) to 129 (0); with
// - and = 130 and 131.
std::optional<KeyPress> AltKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return Extended(PcScanCode(scancode));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return Extended(static_cast<std::uint8_t>(120 + (scancode - SDL_SCANCODE_1)));
  }
  if (scancode == SDL_SCANCODE_MINUS) return Extended(130);
  if (scancode == SDL_SCANCODE_EQUALS) return Extended(131);
  return std::nullopt;
}

// Ctrl with a letter gives 1 (A) to 26 (Z): the letter of the host's layout, the scan code of
// the key's position.
std::optional<KeyPress> CtrlKey(const SDL_Keysym& key) {
  char letter = 0;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    letter = static_cast<char>(key.sym);
  } else if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    letter = static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  } else {
    return std::nullopt;
  }
  return KeyPress{static_cast<std::uint8_t>(letter - 'a' + 1), PcScanCode(key.scancode)};
}

// The code point at utf8[i], advancing i; U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i++]);
  int more = 0;
  char32_t cp = lead;
  if (lead >= 0xF0) {
    more = 3;
    cp = lead & 0x07;
  } else if (lead >= 0xE0) {
    more = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xC0) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0x80) {
    return 0xFFFD;
  }
  for (; more > 0; --more) {
    if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetterScan[scancode - SDL_SCANCODE_A];
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return static_cast<std::uint8_t>(2 + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<std::uint8_t>(59 + (scancode - SDL_SCANCODE_F1));
  }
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
  if (const auto codes = FunctionKey(key.scancode)) {
    press = Extended(alt ? codes->alt : ctrl ? codes->ctrl : shift ? codes->shift : codes->plain);
  } else if (const auto nav = NavigationKey(key.scancode, (key.mod & KMOD_NUM) != 0)) {
    if (alt) return std::nullopt;
    if (!ctrl) {
      press = Extended(nav->plain);
    } else if (nav->ctrl != 0) {
      press = Extended(nav->ctrl);
    }
  } else if (alt && ctrl) {
    return std::nullopt;
  } else if (const auto control = ControlCharacterKey(key.scancode, shift, ctrl)) {
    if (!alt) press = control;
  } else if (alt) {
    press = AltKey(key.scancode);
  } else if (ctrl) {
    press = CtrlKey(key);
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
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    const std::uint8_t byte = Cp437FromCodePoint(cp);
    if (byte == '?' && cp != U'?') continue;
    keys.push_back({byte, pendingScan_});
    pendingScan_ = 0;
  }
  return keys;
}

}  // namespace platform::window
