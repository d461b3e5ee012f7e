/*
 * Feeds scripted keyboard reads to ReadKeyCode and checks the string that comes back. ExtendedCode
 * plays an extended key as a zero followed by its scan code, while an ordinary key is a single
 * read. kTable serves twice: as the list of expected codes, and as the set to leave out when the
 * remaining scan codes are tried.
 */
#include "printer/read_key_code.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

namespace {

// A keyboard that hands out a fixed series of reads, as the BIOS gives them.
class ScriptedKeyboard final : public platform::Keyboard {
 public:
  explicit ScriptedKeyboard(std::deque<char> reads) : reads_(std::move(reads)) {}
  bool KeyPressed() override { return !reads_.empty(); }
  // Reading past the end is reported as a failure but still returns 0, because front() on an empty
  // deque is undefined.
  char ReadKey() override {
    EXPECT_FALSE(reads_.empty()) << "read past the last key";
    if (reads_.empty()) return 0;
    const char c = reads_.front();
    reads_.pop_front();
    return c;
  }
  std::size_t Left() const { return reads_.size(); }

 private:
  std::deque<char> reads_;
};

// A scan above 127 may become a negative char: 129 arrives as the byte 0x81 and must still give
// "a0".
std::string ExtendedCode(int scan) {
  ScriptedKeyboard keys({0, static_cast<char>(scan)});
  return printer::ReadKeyCode(keys);
}

struct ExtendedCase {
  int scan;
  const char* code;
};

constexpr ExtendedCase kTable[] = {
    {72, "pu"},  {75, "pl"},  {77, "pr"},  {80, "pd"},  {59, "f1"},  {60, "f2"},  {61, "f3"},
    {62, "f4"},  {63, "f5"},  {64, "f6"},  {65, "f7"},  {66, "f8"},  {67, "f9"},  {68, "f0"},
    {16, "aq"},  {17, "aw"},  {18, "ae"},  {19, "ar"},  {20, "at"},  {21, "ay"},  {22, "au"},
    {23, "ai"},  {24, "ao"},  {25, "ap"},  {30, "aa"},  {31, "as"},  {32, "ad"},  {33, "af"},
    {34, "ag"},  {35, "ah"},  {36, "aj"},  {37, "ak"},  {38, "al"},  {44, "az"},  {45, "ax"},
    {46, "ac"},  {47, "av"},  {48, "ab"},  {49, "an"},  {50, "am"},  {120, "a1"}, {121, "a2"},
    {122, "a3"}, {123, "a4"}, {124, "a5"}, {125, "a6"}, {126, "a7"}, {127, "a8"}, {128, "a9"},
    {129, "a0"},
};

TEST(ReadKeyCode, EveryExtendedKeyOfTheTableHasItsCode) {
  for (const ExtendedCase& c : kTable) EXPECT_EQ(ExtendedCode(c.scan), c.code) << c.scan;
}

TEST(ReadKeyCode, OrdinaryKeysComeBackAsThemselves) {
  for (char c : {'\r', '\x1b', '\b', '\x03', '\x18', 'm', 'M', 'h', ' ', '\x81'}) {
    ScriptedKeyboard keys({c, 'z'});
    EXPECT_EQ(printer::ReadKeyCode(keys), std::string(1, c)) << int(c);
    EXPECT_EQ(keys.Left(), 1u) << "an ordinary key takes one read";
  }
}

TEST(ReadKeyCode, AnExtendedKeyTakesItsTwoReadsOnly) {
  ScriptedKeyboard keys({0, 35, 'm'});
  EXPECT_EQ(printer::ReadKeyCode(keys), "ah");
  // One read too few or too many in the first call would show here as something other than "m".
  EXPECT_EQ(printer::ReadKeyCode(keys), "m");
}

// Keys outside the table (Home, PgUp, Del, Shift-F1, Ctrl-F1 and every other scan code) must not
// pass for a code of the table, nor for a character the callers look at first.
TEST(ReadKeyCode, UnknownExtendedKeysMatchNothingCallersTest) {
  std::set<std::string> tableCodes;
  std::set<int> tableScans;
  for (const ExtendedCase& c : kTable) {
    tableCodes.insert(c.code);
    tableScans.insert(c.scan);
  }
  EXPECT_EQ(ExtendedCode(71), "x47");
  std::set<std::string> unknownCodes;
  // Scan 0 is tried as well, so a zero after the zero needs a code of its own.
  for (int scan = 0; scan <= 255; ++scan) {
    if (tableScans.contains(scan)) continue;
    const std::string code = ExtendedCode(scan);
    // Two characters or more keep the code apart from an ordinary key, which comes back as one.
    ASSERT_GE(code.size(), 2u) << scan;
    EXPECT_FALSE(tableCodes.contains(code)) << scan;
    EXPECT_EQ(std::string("\r\x03\x18mM").find(code[0]), std::string::npos) << scan;
    unknownCodes.insert(code);
  }
  // The table holds 50 different scans, so 206 different codes must remain.
  EXPECT_EQ(unknownCodes.size(), 256 - tableScans.size()) << "each scan code its own result";
}

}  // namespace
