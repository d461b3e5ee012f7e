#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1B;
// A sequence longer than this is noise (or a protocol we never asked for) and is dropped.
constexpr std::size_t kLongestSequence = 32;

constexpr std::uint8_t kScanEsc = 1;
constexpr std::uint8_t kScanBackspace = 14;
constexpr std::uint8_t kScanTab = 15;
constexpr std::uint8_t kScanEnter = 28;
constexpr std::uint8_t kScanSpace = 57;

// The rows of the US keyboard, unshifted and shifted, with the scan code of their first key.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstScan;
};
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
}};

// The scan code of the key that types an ASCII character on the US keyboard; 0 for none.
std::uint8_t ScanCodeOf(char c) {
  if (c == ' ') return kScanSpace;
  for (const KeyRow& row : kKeyRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      const std::size_t at = keys.find(c);
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
    }
  }
  return 0;
}

// The German letters sit on keys of their own; other characters beyond ASCII have no scan code.
std::uint8_t ScanCodeOfCodePoint(char32_t cp) {
  switch (cp) {
    case U'ü':
    case U'Ü':
      return 26;
    case U'ö':
    case U'Ö':
      return 39;
    case U'ä':
    case U'Ä':
      return 40;
    case U'ß':
      return 12;
    default:
      return 0;
  }
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Alt with a letter or digit gives ASCII 0 and a scan code of its own.
std::optional<KeyPress> AltKey(char c) {
  if (IsLetter(c)) return KeyPress{0, ScanCodeOf(static_cast<char>(c | 0x20))};
  if (c >= '1' && c <= '9') return KeyPress{0, static_cast<std::uint8_t>(120 + (c - '1'))};
  if (c == '0') return KeyPress{0, 129};
  if (c == '-') return KeyPress{0, 130};
  if (c == '=') return KeyPress{0, 131};
  return std::nullopt;
}

KeyPress ControlKey(unsigned char c) {
  switch (c) {
    case 0x00:
      return {0, 3};  // Ctrl-@ reads as 0 with the scan code of the 2 key
    case 0x08:
    case 0x7F:
      return {8, kScanBackspace};
    case 0x09:
      return {9, kScanTab};
    case 0x0D:
      return {13, kScanEnter};
    case 0x1B:
      return {27, kScanEsc};
    case 0x1C:
      return {c, 43};
    case 0x1D:
      return {c, 27};
    case 0x1E:
      return {c, 7};
    case 0x1F:
      return {c, 12};
    default:  // Ctrl with a letter
      return {c, ScanCodeOf(static_cast<char>('a' + c - 1))};
  }
}

enum class Named {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kFunction,
  kBackTab,
  kEnter
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

constexpr Modifiers kShift{true, false, false};

struct SpecialKey {
  SpecialKey() = default;
  SpecialKey(Named k, int f = 0, Modifiers m = {}) : key(k), function(f), mods(m) {}
  Named key = Named::kUp;
  int function = 0;  // 1..12 for kFunction
  Modifiers mods;
};

// Scan codes of a key alone, with Shift, with Ctrl and with Alt.
struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

ScanCodes ScanCodesOf(const SpecialKey& k) {
  switch (k.key) {
    case Named::kUp:
      return {72, 72, 141, 152};
    case Named::kDown:
      return {80, 80, 145, 160};
    case Named::kLeft:
      return {75, 75, 115, 155};
    case Named::kRight:
      return {77, 77, 116, 157};
    case Named::kHome:
      return {71, 71, 119, 151};
    case Named::kEnd:
      return {79, 79, 117, 159};
    case Named::kPageUp:
      return {73, 73, 132, 153};
    case Named::kPageDown:
      return {81, 81, 118, 161};
    case Named::kInsert:
      return {82, 82, 146, 162};
    case Named::kDelete:
      return {83, 83, 147, 163};
    case Named::kFunction:
      if (k.function <= 10) {
        const auto n = static_cast<std::uint8_t>(k.function - 1);
        return {static_cast<std::uint8_t>(59 + n), static_cast<std::uint8_t>(84 + n),
                static_cast<std::uint8_t>(94 + n), static_cast<std::uint8_t>(104 + n)};
      } else {
        const auto n = static_cast<std::uint8_t>(k.function - 11);
        return {static_cast<std::uint8_t>(133 + n), static_cast<std::uint8_t>(135 + n),
                static_cast<std::uint8_t>(137 + n), static_cast<std::uint8_t>(139 + n)};
      }
    case Named::kBackTab:
    case Named::kEnter:
      break;
  }
  return {};
}

KeyPress PcKeyOf(const SpecialKey& k) {
  if (k.key == Named::kBackTab) return {0, kScanTab};
  if (k.key == Named::kEnter) return {13, kScanEnter};
  const ScanCodes codes = ScanCodesOf(k);
  if (k.mods.ctrl) return {0, codes.ctrl};
  if (k.mods.alt) return {0, codes.alt};
  if (k.mods.shift) return {0, codes.shift};
  return {0, codes.plain};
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
      return SpecialKey{Named::kHome};
    case 2:
      return SpecialKey{Named::kInsert};
    case 3:
      return SpecialKey{Named::kDelete};
    case 4:
    case 8:
      return SpecialKey{Named::kEnd};
    case 5:
      return SpecialKey{Named::kPageUp};
    case 6:
      return SpecialKey{Named::kPageDown};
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
      return SpecialKey{Named::kUp};
    case 'B':
      return SpecialKey{Named::kDown};
    case 'C':
      return SpecialKey{Named::kRight};
    case 'D':
      return SpecialKey{Named::kLeft};
    case 'H':
      return SpecialKey{Named::kHome};
    case 'F':
      return SpecialKey{Named::kEnd};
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

Token ParseAt(std::string_view b, std::size_t i, bool escDelayOver,
              const KeyDecoderOptions& options);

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
  if (c == kEsc) {
    // rxvt sends Alt with a cursor or function key as Esc and the key's sequence.
    if (i + 2 >= b.size() && !escDelayOver) return Incomplete();
    Token inner = ParseAt(b, i + 1, escDelayOver, options);
    if (inner.kind == Token::Kind::kIncomplete) return inner;
    if (inner.kind == Token::Kind::kSpecial) {
      inner.special.mods.alt = true;
      inner.length += 1;
      return inner;
    }
    return Press(ControlKey(0x1B), 1);
  }
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x7F) return Press(ControlKey(0x1B), 1);  // Esc, then that key
  if (auto key = AltKey(c)) return Press(*key, 2);
  return Nothing(2);
}

// One character beyond ASCII: UTF-8, or one Latin-1 byte.
Token ParseText(std::string_view b, std::size_t i, bool escDelayOver,
                const KeyDecoderOptions& options) {
  const auto lead = static_cast<unsigned char>(b[i]);
  char32_t cp = lead;
  std::size_t length = 1;
  if (options.utf8) {
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
    } else {
      return Nothing(1);
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= b.size()) return escDelayOver ? Nothing(b.size() - i) : Incomplete();
      const auto next = static_cast<unsigned char>(b[i + k]);
      if ((next & 0xC0) != 0x80) return Nothing(1);
      cp = (cp << 6) | (next & 0x3F);
    }
  }
  const std::uint8_t byte = Cp437FromCodePoint(cp);
  if (byte == '?') return Nothing(length);  // no such character on the PC
  return Press({byte, ScanCodeOfCodePoint(cp)}, length);
}

Token ParseAt(std::string_view b, std::size_t i, bool escDelayOver,
              const KeyDecoderOptions& options) {
  const auto c = static_cast<unsigned char>(b[i]);
  if (c == kEsc) return ParseEscape(b, i, escDelayOver, options);
  if (c < 0x20 || c == 0x7F) return Press(ControlKey(c), 1);
  if (c < 0x7F) return Press({c, ScanCodeOf(static_cast<char>(c))}, 1);
  return ParseText(b, i, escDelayOver, options);
}

}  // namespace

DecodedInput DecodeTerminalInput(std::string_view bytes, bool escDelayOver,
                                 const KeyDecoderOptions& options) {
  DecodedInput out;
  std::size_t i = 0;
  while (i < bytes.size()) {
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
