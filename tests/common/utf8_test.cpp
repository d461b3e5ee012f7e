/*
 * Checks decoding, encoding and column width of UTF-8 text, above all for bytes that are not
 * valid. Decoding never fails: bad bytes become replacement characters with a length, so a caller
 * can always move on. Encoding is checked by decoding its result again, and the width is built on
 * the same rule for bad bytes.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {

// Lets gtest print a character readably when a comparison fails. It is found through the namespace
// of Utf8Char, so it must stay outside the unnamed one below.
void PrintTo(const Utf8Char& c, std::ostream* os) {
  *os << "{U+" << std::hex << static_cast<unsigned>(c.codePoint) << std::dec << ", " << c.length
      << (c.valid ? ", valid" : "") << (c.cut ? ", cut" : "") << "}";
}

namespace {

// Every character of the text as (code point, bytes taken, valid, cut).
std::vector<Utf8Char> Decoded(std::string_view text) {
  std::vector<Utf8Char> chars;
  while (!text.empty()) {
    chars.push_back(DecodeUtf8(text));
    // The loop ends only because a non-empty text yields a length of at least 1.
    text.remove_prefix(chars.back().length);
  }
  return chars;
}

constexpr Utf8Char kBad1{kReplacementCharacter, 1, false, false};

TEST(Utf8Test, DecodesEachLengthAndReadsBadBytesAsOneReplacementPerBrokenStart) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Utf8Char> chars;
  };
  // A bad sequence is replaced as far as it could still have become a character. E2 82 is a good
  // beginning, so both bytes make one replacement; after ED or F4 the next byte is already
  // impossible, so each byte gets its own. The cut flag is set only where the text ends too early,
  // not where a wrong byte follows.
  const Case cases[] = {
      {"ASCII", "a", {{U'a', 1, true, false}}},
      {"two bytes", "Ü", {{0xDC, 2, true, false}}},
      {"three bytes", "€", {{0x20AC, 3, true, false}}},
      {"four bytes", "\xF0\x9F\x8E\xB5", {{0x1F3B5, 4, true, false}}},
      {"the highest code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4, true, false}}},
      {"a stray continuation byte",
       "\x80"
       "a",
       {kBad1, {U'a', 1, true, false}}},
      {"a lead that starts nothing", "\xF5\xC1", {kBad1, kBad1}},
      {"an overlong two-byte form", "\xC0\xAF", {kBad1, kBad1}},
      {"an overlong three-byte form", "\xE0\x80\x80", {kBad1, kBad1, kBad1}},
      {"a surrogate", "\xED\xA0\x80", {kBad1, kBad1, kBad1}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kBad1, kBad1, kBad1, kBad1}},
      {"broken off by a letter",
       "\xE2\x82"
       "a",
       {{kReplacementCharacter, 2, false, false}, {U'a', 1, true, false}}},
      {"cut at the end",
       "a\xF0\x9F\x8E",
       {{U'a', 1, true, false}, {kReplacementCharacter, 3, false, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.bytes), c.chars) << c.name;
  EXPECT_EQ(DecodeUtf8("").length, 0u);
}

TEST(Utf8Test, EncodingAtEachLengthsEdgeDecodesBackAndNoCodePointBecomesBadUtf8) {
  // The values lie on both sides of each change of length: 7F takes one byte and 80 two, 7FF two
  // and 800 three, FFFF three and 10000 four.
  for (const char32_t c : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string bytes;
    EncodeUtf8(bytes, c);
    const Utf8Char back = DecodeUtf8(bytes);
    EXPECT_EQ(back, (Utf8Char{c, bytes.size(), true, false})) << static_cast<unsigned>(c);
  }
  // Surrogates and values beyond 10FFFF are encoded as the replacement character.
  for (const char32_t c : {0xD800u, 0xDFFFu, 0x110000u}) {
    std::string bytes;
    EncodeUtf8(bytes, c);
    EXPECT_EQ(bytes, "\xEF\xBF\xBD") << static_cast<unsigned>(c);
  }
}

TEST(Utf8Test, TheWidthCountsColumnsNotBytes) {
  EXPECT_EQ(DisplayWidth(""), 0u);
  EXPECT_EQ(DisplayWidth("Überdeckung"), 11u);
  EXPECT_EQ(DisplayWidth("–"), 1u);
  EXPECT_EQ(DisplayWidth("e\xCC\x81"), 1u);  // e and a combining acute accent
  EXPECT_EQ(DisplayWidth("漢字"), 4u);
  // The four columns are a, one for E2 82, b and one for FF.
  EXPECT_EQ(DisplayWidth("a\xE2\x82"
                         "b\xFF"),
            4u);  // each bad start one replacement
}

}  // namespace
}  // namespace platform
