/*
 * Checks that key script text turns into the expected list of ASCII and scan code pairs, or is
 * refused with an error text. Most tests hand a string to ParseKeyScript and compare the whole
 * vector, so a surplus or missing key fails as well as a wrong one. The stream test takes
 * ReadKeyLine alone, without parsing what it returns. The file test writes its own inputs to a
 * temporary directory and runs them through ReadKeyScriptFile, which adds the size limit and the
 * file's name to the errors.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/platform/test_support.h"

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of ScriptedKey
// and not in the unnamed one below, where that lookup would miss it.
void PrintTo(const ScriptedKey& key, std::ostream* out) {
  *out << (key.kind == ScriptedKey::Kind::kPrintScreen ? "PrintScreen" : "key") << "("
       << int(key.key.ascii) << "," << int(key.key.scan) << ")";
  // Tests for presence, not for zero: a plain <Ahead> is stored as 0 and must print differently
  // from a key without one.
  if (key.aheadPolls) *out << " ahead " << *key.aheadPolls;
}

namespace {

// aheadPolls stays empty here; tests that need type-ahead set it afterwards.
ScriptedKey Key(std::uint8_t ascii, std::uint8_t scan) {
  return {ScriptedKey::Kind::kKey, {ascii, scan}, {}};
}

TEST(KeyScriptTest, NamesAndCharactersGiveTheirPcKeys) {
  struct Case {
    std::string text;
    KeyPress key;
  };
  // Keys without a character have ASCII 0 and are told apart by the scan code alone, while ä is
  // the reverse: its code page 437 byte 0x84 with scan code 0. Ctrl with a letter gives the
  // letter's place in the alphabet, so X gives 24.
  const Case cases[] = {
      {"a", {'a', 30}},      {"Q", {'Q', 16}},         {"m", {'m', 50}},
      {"1", {'1', 2}},       {"0", {'0', 11}},         {"?", {'?', 53}},
      {"<", {'<', 51}},      {"ä", {0x84, 0}},         {"<Enter>", {13, 28}},
      {"<esc>", {27, 1}},    {"<Backspace>", {8, 14}}, {"<Tab>", {9, 15}},
      {"<Space>", {32, 57}}, {"<Up>", {0, 72}},        {"<Left>", {0, 75}},
      {"<Right>", {0, 77}},  {"<Down>", {0, 80}},      {"<F1>", {0, 59}},
      {"<F10>", {0, 68}},    {"<Shift-F1>", {0, 84}},  {"<Shift-F10>", {0, 93}},
      {"<Alt-A>", {0, 30}},  {"<Alt-H>", {0, 35}},     {"<Alt-Z>", {0, 44}},
      {"<Alt-1>", {0, 120}}, {"<Alt-9>", {0, 128}},    {"<Alt-0>", {0, 129}},
      {"<Ctrl-C>", {3, 46}}, {"<Ctrl-X>", {24, 45}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto keys = ParseKeyScript(c.text, error);
    ASSERT_TRUE(keys) << c.text << ": " << error;
    EXPECT_EQ(*keys, std::vector<ScriptedKey>{Key(c.key.ascii, c.key.scan)}) << c.text;
  }
}

TEST(KeyScriptTest, WordsCommentsPrintScreenAndTypeAhead) {
  std::string error;
  // A # in the first column makes the line a comment. The indented one in the third line is an
  // ordinary key, expected below with scan code 4.
  const auto keys = ParseKeyScript(
      "# the load dialogue\n"
      "L sim <Enter>\n"
      "  # <PrintScreen> <Ahead> <Esc> <Ahead=3> x\n",
      error);
  ASSERT_TRUE(keys) << error;
  ScriptedKey esc = Key(27, 1);
  // <Ahead> yields no key of its own but marks the one after it.
  esc.aheadPolls = 0;
  ScriptedKey x = Key('x', 45);
  x.aheadPolls = 3;
  const std::vector<ScriptedKey> expected = {Key('L', 38),
                                             Key('s', 31),
                                             Key('i', 23),
                                             Key('m', 50),
                                             Key(13, 28),
                                             Key('#', 4),
                                             {ScriptedKey::Kind::kPrintScreen, {}, {}},
                                             esc,
                                             x};
  EXPECT_EQ(*keys, expected);
}

TEST(KeyScriptTest, ErrorsNameTheLineAndTheWord) {
  // Besides unknown names, these cover a count that is no number, an <Ahead> with no key after it,
  // two in a row, and a character that code page 437 lacks.
  const std::string cases[] = {
      "a\n<Enter> <Foo>",     "a\n<F11>", "a\n<Alt-Ä>", "a\nb <Ahead=x> c", "a\nb <Ahead>",
      "a\n<Ahead> <Ahead> b", "a\n€"};
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  ParseKeyScript("a\n<Enter> <Foo>", error);
  EXPECT_EQ(error, "Zeile/line 2: unbekannte Taste / unknown key '<Foo>'");
}

TEST(KeyScriptTest, LinesFromAStreamAreBoundedInLength) {
  const std::string longest(kMaxKeyLineBytes, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> lines;  // read before the end
    bool tooLong;
  };
  // The line end doesn't count towards the limit, and a last line without one is still delivered.
  // In the last case one byte too many stops the reading, so z is never reached.
  const Case cases[] = {
      {"", {}, false},
      {"a b\n\nc", {"a b", "", "c"}, false},
      {"a\n", {"a"}, false},
      {longest + "\nz\n", {longest, "z"}, false},
      {longest, {longest}, false},
      {"x\n" + longest + "a\nz\n", {"x"}, true},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::string> lines;
    std::string line;
    KeyLineRead read;
    while ((read = ReadKeyLine(in, line)) == KeyLineRead::kLine) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
    EXPECT_EQ(read, c.tooLong ? KeyLineRead::kTooLong : KeyLineRead::kEnd) << c.text.substr(0, 20);
  }
}

TEST(KeyScriptTest, ScriptFilesThatCannotBeKeysAreRefusedWithTheReason) {
  testing::TempDir dir;
  dir.WriteFile("keys.txt", "a <Enter>\n");
  {
    // Exactly at the limit is still a script: a comment and blanks.
    std::ofstream at(dir.Path() / "at_limit.txt", std::ios::binary);
    // The comment line takes 9 bytes with its line end, hence the subtraction. The blanks form one
    // line far beyond kMaxKeyLineBytes, which a file may have.
    at << "# blanks\n" << std::string(kMaxKeyScriptBytes - 9, ' ');
  }
  std::filesystem::create_directory(dir.Path() / "folder");
  {
    // The block closes the stream, so that all bytes are on disk before the file is read.
    std::ofstream over(dir.Path() / "over.txt", std::ios::binary);
    over << std::string(kMaxKeyScriptBytes + 1, ' ');
  }
  dir.WriteFile("bad.txt", "a\n<Nope>\n");
  struct Case {
    std::filesystem::path file;
    std::size_t keys;    // when read
    const char* reason;  // when refused
  };
  // /dev/zero never ends, so the limit has to hold while reading.
  const Case cases[] = {
      {dir.Path() / "keys.txt", 2, nullptr},
      {dir.Path() / "at_limit.txt", 0, nullptr},
      {dir.Path() / "folder", 0, "it is a directory"},
      {dir.Path() / "none.txt", 0, "No such file or directory"},
      {dir.Path() / "over.txt", 0, "at most 10 MB"},
      {"/dev/zero", 0, "at most 10 MB"},
      {dir.Path() / "bad.txt", 0, "Zeile/line 2: unbekannte Taste / unknown key '<Nope>'"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto keys = ReadKeyScriptFile(c.file, error);
    if (c.reason == nullptr) {
      ASSERT_TRUE(keys) << c.file << ": " << error;
      EXPECT_EQ(keys->size(), c.keys) << c.file;
    } else {
      EXPECT_FALSE(keys) << c.file;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
      EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace platform
