#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/cp437.h"
#include "common/utf8.h"
#include "platform/pc/pc_keyboard.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1B;
// A sequence longer than this is noise (or a protocol we never asked for) and is dropped.
constexpr std::size_t kLongestSequence = 32;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The key that sends a control character: the control keys of their own, and Ctrl with the key
// of the character 64 places further in ASCII (with 2 for @).
KeyPress ControlKey(unsigned char c) {
  switch (c) {
    case 0x00:
      return *CtrlKey('2');
    case 0x08:
    case 0x7F:
      return kBackspaceKey;
    case 0x09:
      return kTabKey;
    case 0x0D:
      return kEnterKey;
    case 0x1B:
      return kEscKey;
    case 0x1C:
      return *CtrlKey('\\');
    case 0x1D:
      return *CtrlKey(']');
    case 0x1E:
      return *CtrlKey('6');
    case 0x1F:
      return *CtrlKey('-');
    default:  // Ctrl with a letter
      return *CtrlKey(static_cast<char>('a' + c - 1));
  }
}

enum class Named { kNavigation, kFunction, kBackTab, kEnter };

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

constexpr Modifiers kShift{true, false, false};

struct SpecialKey {
  SpecialKey() = default;
  explicit SpecialKey(NavigationKey k) : key(Named::kNavigation), navigation(k) {}
  SpecialKey(Named k, int f = 0, Modifiers m = {}) : key(k), function(f), mods(m) {}
  Named key = Named::kNavigation;
  NavigationKey navigation = NavigationKey::kUp;
  int function = 0;  // 1..12 for kFunction
  Modifiers mods;
};

// Ctrl counts before Alt, Alt before Shift.
KeyModifier ModifierOf(Modifiers mods) {
  if (mods.ctrl) return KeyModifier::kCtrl;
  if (mods.alt) return KeyModifier::kAlt;
  if (mods.shift) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

KeyPress PcKeyOf(const SpecialKey& k) {
  switch (k.key) {
    case Named::kBackTab:
      return kShiftTabKey;
    case Named::kEnter:
      return kEnterKey;
    case Named::kFunction:
      return *FunctionKey(k.function, ModifierOf(k.mods));
    case Named::kNavigation:
      break;
  }
  return NavigationKeyPress(k.navigation, ModifierOf(k.mods));
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers ModifiersFromParameter(int value) {
  const int bits = value > 1 ? value - 1 : 0;
  return {(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

struct Token {
  enum class Kind { kIncomplete, kNothing, kPress, kSpecial };
  Kind kind = Kind::kNothing;
  std::size_t length = 0;
  KeyPress press{};
  SpecialKey special{};
};

Token Incomplete() {
  return {Token::Kind::kIncomplete, 0, {}, {}};
}
Token Nothing(std::size_t length) {
  return {Token::Kind::kNothing, length, {}, {}};
}
Token Press(KeyPress key, std::size_t length) {
  return {Token::Kind::kPress, length, key, {}};
}
Token Special(SpecialKey key, std::size_t length) {
  return {Token::Kind::kSpecial, length, {}, key};
}

// The numbers of ESC [ n ~ from 23 on, which terminals use for the shifted function keys.
constexpr std::array<int, 8> kVt220ShiftedNumbers = {25, 26, 28, 29, 31, 32, 33, 34};
constexpr std::array<int, 10> kRxvtShiftedNumbers = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};

template <std::size_t N>
std::optional<int> IndexIn(const std::array<int, N>& numbers, int n) {
  for (std::size_t i = 0; i < N; ++i) {
    if (numbers[i] == n) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The key of ESC [ n ~ (and of rxvt's ESC [ n ^, $, @).
std::optional<SpecialKey> TildeKey(int n, char final, const KeyDecoderOptions& options) {
  switch (n) {
    case 1:
    case 7:
      return SpecialKey{NavigationKey::kHome};
    case 2:
      return SpecialKey{NavigationKey::kInsert};
    case 3:
      return SpecialKey{NavigationKey::kDelete};
    case 4:
    case 8:
      return SpecialKey{NavigationKey::kEnd};
    case 5:
      return SpecialKey{NavigationKey::kPageUp};
    case 6:
      return SpecialKey{NavigationKey::kPageDown};
    default:
      break;
  }
  if (n >= 11 && n <= 15) return SpecialKey{Named::kFunction, n - 10};
  if (n >= 17 && n <= 21) return SpecialKey{Named::kFunction, n - 11};
  const bool rxvtShiftedRange = options.rxvtFunctionKeys && (final == '~' || final == '@');
  if (rxvtShiftedRange) {
    if (auto i = IndexIn(kRxvtShiftedNumbers, n)) {
      return SpecialKey{Named::kFunction, *i + 1, kShift};
    }
  }
  if (n == 23 || n == 24) return SpecialKey{Named::kFunction, n - 12};
  if (!options.rxvtFunctionKeys) {
    if (auto i = IndexIn(kVt220ShiftedNumbers, n)) {
      return SpecialKey{Named::kFunction, *i + 1, kShift};
    }
  }
  return std::nullopt;
}

// Parameters of a control sequence: at most two numbers separated by ";" (empty means 1).
std::optional<std::array<int, 2>> ParseParameters(std::string_view text) {
  std::array<int, 2> values = {1, 1};
  std::size_t field = 0;
  int value = -1;
  for (char c : text) {
    if (IsDigit(c)) {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 9999) return std::nullopt;
    } else if (c == ';') {
      if (value >= 0) values[field] = value;
      if (++field >= values.size()) return std::nullopt;
      value = -1;
    } else {
      return std::nullopt;  // private markers, sub-parameters, intermediates: not a key
    }
  }
  if (value >= 0) values[field] = value;
  return values;
}

std::optional<SpecialKey> LetterKey(char c) {
  switch (c) {
    case 'A':
      return SpecialKey{NavigationKey::kUp};
    case 'B':
      return SpecialKey{NavigationKey::kDown};
    case 'C':
      return SpecialKey{NavigationKey::kRight};
    case 'D':
      return SpecialKey{NavigationKey::kLeft};
    case 'H':
      return SpecialKey{NavigationKey::kHome};
    case 'F':
      return SpecialKey{NavigationKey::kEnd};
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return SpecialKey{Named::kFunction, c - 'P' + 1};
    default:
      return std::nullopt;
  }
}

Modifiers Combined(Modifiers a, Modifiers b) {
  return {a.shift || b.shift, a.alt || b.alt, a.ctrl || b.ctrl};
}

// ESC [ ... : the cursor, editing and function keys of xterm, VT220, the Linux console and rxvt.
Token ParseCsi(std::string_view b, std::size_t start, const KeyDecoderOptions& options) {
  std::size_t i = start + 2;
  if (i < b.size() && b[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A..E
    if (i + 1 >= b.size()) return Incomplete();
    const char f = b[i + 1];
    if (f >= 'A' && f <= 'E') return Special({Named::kFunction, f - 'A' + 1}, 4);
    return Nothing(4);
  }
  const std::size_t paramsBegin = i;
  for (; i < b.size(); ++i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c == '$' || (c >= 0x40 && c <= 0x7E)) break;
    if (c < 0x20 || c > 0x3F) return Nothing(i - start);  // broken off: drop what came
  }
  if (i >= b.size()) return Incomplete();
  const char final = b[i];
  const std::size_t length = i + 1 - start;
  if (length > kLongestSequence) return Nothing(length);
  const auto params = ParseParameters(b.substr(paramsBegin, i - paramsBegin));
  if (!params) return Nothing(length);
  const Modifiers fromParameter = ModifiersFromParameter((*params)[1]);

  if (final == 'Z') return Special({Named::kBackTab}, length);
  if (final >= 'a' && final <= 'd') {  // rxvt's Shift with the cursor keys
    auto key = LetterKey(static_cast<char>(final - 'a' + 'A'));
    key->mods.shift = true;
    return Special(*key, length);
  }
  if (auto key = LetterKey(final)) {
    key->mods = fromParameter;
    return Special(*key, length);
  }
  Modifiers byFinal;
  switch (final) {
    case '~':
      byFinal = fromParameter;
      break;
    case '^':
      byFinal.ctrl = true;
      break;
    case '$':
      byFinal.shift = true;
      break;
    case '@':
      byFinal.ctrl = true;
      byFinal.shift = true;
      break;
    default:
      return Nothing(length);
  }
  auto key = TildeKey((*params)[0], final, options);
  if (!key) return Nothing(length);
  key->mods = Combined(key->mods, byFinal);
  return Special(*key, length);
}

// ESC O ... : the keys of the application cursor mode and of VT100 function keys.
Token ParseSs3(std::string_view b, std::size_t start, bool escDelayOver) {
  std::size_t i = start + 2;
  int modifier = 0;
  for (; i < b.size() && IsDigit(b[i]); ++i) {
    modifier = std::min(modifier * 10 + (b[i] - '0'), 99);
  }
  if (i >= b.size()) {
    if (!escDelayOver) return Incomplete();
    if (i == start + 2) return Press(*AltKey('O'), 2);
    return Nothing(i - start);
  }
  const auto final = static_cast<unsigned char>(b[i]);
  if (final < 0x40 || final > 0x7E) return Press(*AltKey('O'), 2);
  const std::size_t length = i + 1 - start;
  if (final == 'M') return Special({Named::kEnter}, length);
  if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl with the cursor keys
    auto key = LetterKey(static_cast<char>(final - 'a' + 'A'));
    key->mods.ctrl = true;
    return Special(*key, length);
  }
  if (auto key = LetterKey(static_cast<char>(final))) {
    key->mods = ModifiersFromParameter(modifier);
    return Special(*key, length);
  }
  return Nothing(length);
}

// Esc and what follows it, where the next byte is not another Esc (runs of Esc are taken by
// DecodeTerminalInput).
Token ParseEscape(std::string_view b, std::size_t i, bool escDelayOver,
                  const KeyDecoderOptions& options) {
  if (i + 1 >= b.size()) return escDelayOver ? Press(ControlKey(0x1B), 1) : Incomplete();
  const char c = b[i + 1];
  if (c == '[') {
    Token t = ParseCsi(b, i, options);
    if (t.kind == Token::Kind::kIncomplete && escDelayOver) return Nothing(b.size() - i);
    return t;
  }
  if (c == 'O') return ParseSs3(b, i, escDelayOver);
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x7F) return Press(ControlKey(0x1B), 1);  // Esc, then that key
  if (auto key = AltKey(c)) return Press(*key, 2);
  return Nothing(2);
}

// One character beyond ASCII: UTF-8, or one Latin-1 byte.
Token ParseText(std::string_view b, std::size_t i, bool escDelayOver,
                const KeyDecoderOptions& options) {
  char32_t cp = static_cast<unsigned char>(b[i]);
  std::size_t length = 1;
  if (options.utf8) {
    const Utf8Char c = DecodeUtf8(b.substr(i));
    if (c.cut) return escDelayOver ? Nothing(b.size() - i) : Incomplete();
    if (!c.valid) return Nothing(c.length);
    cp = c.codePoint;
    length = c.length;
  }
  const std::uint8_t byte = Cp437FromCodePoint(cp);
  if (byte == '?') return Nothing(length);  // no such character on the PC
  return Press({byte, GermanLetterScanCode(byte)}, length);
}

Token ParseAt(std::string_view b, std::size_t i, bool escDelayOver,
              const KeyDecoderOptions& options) {
  const auto c = static_cast<unsigned char>(b[i]);
  if (c == kEsc) return ParseEscape(b, i, escDelayOver, options);
  if (c < 0x20 || c == 0x7F) return Press(ControlKey(c), 1);
  if (c < 0x7F) return Press(AsciiKey(static_cast<char>(c)), 1);
  return ParseText(b, i, escDelayOver, options);
}

// The number of Esc bytes from i on.
std::size_t EscRun(std::string_view b, std::size_t i) {
  std::size_t end = i;
  while (end < b.size() && b[end] == kEsc) ++end;
  return end - i;
}

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool escDelayOver,
                                 const KeyDecoderOptions& options) {
  DecodedInput out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // rxvt sends Alt with a cursor or function key as Esc and the key's sequence. In a run of
    // Esc bytes the last one decides, once for the whole run: before a key's sequence the run is
    // that key with Alt, else every Esc before the last is the Esc key.
    if (const std::size_t run = EscRun(bytes, i); run > 1) {
      const std::size_t last = i + run - 1;
      Token t = ParseEscape(bytes, last, escDelayOver, options);
      if (t.kind == Token::Kind::kIncomplete) break;
      if (t.kind == Token::Kind::kSpecial) {
        t.special.mods.alt = true;
        out.keys.push_back(PcKeyOf(t.special));
        i = last + t.length;
      } else {
        out.keys.insert(out.keys.end(), run - 1, ControlKey(0x1B));
        i = last;
      }
      continue;
    }
    const Token t = ParseAt(bytes, i, escDelayOver, options);
    if (t.kind == Token::Kind::kIncomplete) break;
    if (t.kind == Token::Kind::kPress) out.keys.push_back(t.press);
    if (t.kind == Token::Kind::kSpecial) out.keys.push_back(PcKeyOf(t.special));
    i += t.length;
  }
  out.consumed = i;
  return out;
}

}  // namespace platform::terminal
