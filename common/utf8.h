// UTF-8, the host's text: decoding, encoding and the width of text on a terminal or in a
// table. Bytes that are no UTF-8 always read as U+FFFD, one for each longest start of a
// sequence that could still have been whole, as Unicode recommends: a byte that starts no
// sequence, a sequence broken off by a byte that cannot follow, an overlong form, a surrogate
// or a value beyond U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;
  std::size_t length = 1;  // the bytes it takes; 0 only for empty text
  bool valid = false;
  // The text ends inside a sequence that more bytes could still make whole.
  bool cut = false;
  bool operator==(const Utf8Char&) const = default;
};

// The character at the start of text.
constexpr Utf8Char DecodeUtf8(std::string_view text) {
  if (text.empty()) return {kReplacementCharacter, 0, false, true};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true, false};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The range of the second byte, narrower after the leads of overlong forms, surrogates and
  // values beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= text.size()) return {kReplacementCharacter, k, false, true};
    const auto next = static_cast<unsigned char>(text[k]);
    if (next < low || next > high) return {kReplacementCharacter, k, false, false};
    low = 0x80;
    high = 0xBF;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return {codePoint, length, true, false};
}

// Appends the UTF-8 form of a code point; a surrogate or a value beyond U+10FFFF as U+FFFD.
inline void EncodeUtf8(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacementCharacter;
  }
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// The columns a code point takes: none for the marks that combine with the character before
// and for the zero-width characters, two for the wide characters of East Asian scripts, one for
// every other.
constexpr std::size_t CodePointWidth(char32_t c) {
  const auto in = [c](char32_t from, char32_t to) { return c >= from && c <= to; };
  if (in(0x0300, 0x036F) || in(0x1AB0, 0x1AFF) || in(0x1DC0, 0x1DFF) || in(0x200B, 0x200F) ||
      in(0x20D0, 0x20FF) || in(0xFE00, 0xFE0F) || in(0xFE20, 0xFE2F)) {
    return 0;
  }
  if (in(0x1100, 0x115F) || in(0x2E80, 0x303E) || in(0x3041, 0x33FF) || in(0x3400, 0x4DBF) ||
      in(0x4E00, 0x9FFF) || in(0xA000, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) ||
      in(0xFE30, 0xFE4F) || in(0xFF00, 0xFF60) || in(0xFFE0, 0xFFE6) || in(0x1F300, 0x1F64F) ||
      in(0x1F900, 0x1F9FF) || in(0x20000, 0x3FFFD)) {
    return 2;
  }
  return 1;
}

// The columns UTF-8 text takes.
constexpr std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    const Utf8Char c = DecodeUtf8(text);
    width += CodePointWidth(c.codePoint);
    text.remove_prefix(c.length);
  }
  return width;
}

}  // namespace platform
