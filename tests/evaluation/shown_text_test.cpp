// Names from outside as the reports show them: control characters, direction marks and bytes
// that are no valid UTF-8 escaped, everything else as it is.
#include "evaluation/shown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, ControlCharactersAndInvalidUtf8AreEscaped) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"ANNA.KV2", "ANNA.KV2"},
      {"Bär–Öl.KV2", "Bär–Öl.KV2"},
      {"\x1b[2J.KV2", "\\x1b[2J.KV2"},
      {"A\nB\r\t", "A\\x0aB\\x0d\\x09"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 control CSI
      {"\xe2\x80\xae"
       "2VK.TXT",
       "\\xe2\\x80\\xae2VK.TXT"},  // right-to-left override
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                         // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                // overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // surrogate
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // four bytes, valid
  };
  for (const auto& c : cases) EXPECT_EQ(evaluation::ShownText(c.text), c.shown) << c.shown;
}

}  // namespace
