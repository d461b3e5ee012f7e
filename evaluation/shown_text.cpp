/*
 * Decodes a text one character at a time and copies it, or writes its bytes as escapes where it is
 * invalid or hidden; each turn takes off the c.length bytes it has handled.
 */
#include "evaluation/shown_text.h"

#include <cstdint>

#include "common/utf8.h"

namespace evaluation {
namespace {

bool IsHidden(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x200E || code == 0x200F || code == 0x061C;
}

void Escape(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    // Without the cast a byte from 0x80 up could be negative and index before kHex. U+200E, the
    // bytes E2 80 8E, becomes \xe2\x80\x8e.
    const auto b = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const platform::Utf8Char c = platform::DecodeUtf8(text);
    if (!c.valid || IsHidden(c.codePoint)) {
      Escape(shown, text.substr(0, c.length));
    } else {
      shown += text.substr(0, c.length);
    }
    text.remove_prefix(c.length);
  }
  return shown;
}

}  // namespace evaluation
