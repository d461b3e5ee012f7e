/*
 * Checks the lookups that turn a character or a function, cursor, Alt or Ctrl combination into the
 * pair of ASCII byte and scan code that stands for a key press. A combination without a code comes
 * back as an empty optional, and a character without a key as scan code 0. Two tests sweep whole
 * ranges and collect the codes in a map, so a gap or a double entry shows without a second copy of
 * the table. The others compare chosen combinations with literal codes. The tests share constant
 * lists and a naming helper but no state, so their order does not matter.
 */
#include "platform/pc/pc_keyboard.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of KeyPress and outside the unnamed one below. The int{} makes the codes appear as numbers; a
// byte type would go to the stream as a character.
void PrintTo(const KeyPress& key, std::ostream* out) {
  *out << "{" << int{key.ascii} << ", " << int{key.scan} << "}";
}

namespace {

constexpr KeyModifier kModifiers[] = {KeyModifier::kNone, KeyModifier::kShift, KeyModifier::kCtrl,
                                      KeyModifier::kAlt};
constexpr NavigationKey kNavigationKeys[] = {
    NavigationKey::kHome,   NavigationKey::kUp,    NavigationKey::kPageUp, NavigationKey::kLeft,
    NavigationKey::kRight,  NavigationKey::kEnd,   NavigationKey::kDown,   NavigationKey::kPageDown,
    NavigationKey::kInsert, NavigationKey::kDelete};

// A key combination's name for failure messages, written part by part (GCC 12 warns wrongly
// about overlapping copies in a chain of string additions).
template <typename... Parts>
std::string Name(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

// The US layout has 47 keys that type two printable characters each, and the space bar.
TEST(PcKeyboard, EveryPrintableCharacterSharesItsKeyWithExactlyOneOther) {
  std::map<int, std::string> charactersOfKey;
  // The range runs from the space to '~', 95 characters: 47 keys with two each, and the space bar
  // with one.
  for (char c = ' '; c < 0x7F; ++c) {
    const std::uint8_t scan = ScanCodeOf(c);
    // Stops the test at the first character without a key, as otherwise all such characters would
    // gather under the map's entry 0 and pass for one key.
    ASSERT_NE(scan, 0) << "no key types " << c;
    charactersOfKey[scan] += c;
    EXPECT_EQ(AsciiKey(c), (KeyPress{static_cast<std::uint8_t>(c), scan}));
  }
  EXPECT_EQ(charactersOfKey.size(), 48u);
  for (const auto& [scan, characters] : charactersOfKey) {
    EXPECT_EQ(characters.size(), scan == kScanSpace ? 1u : 2u) << scan << ": " << characters;
  }
  // Control characters and bytes beyond ASCII have no key here. '\x84' is negative where char is
  // signed, so the lookup has to cope with values below zero too.
  for (char c : {'\0', '\r', '\x1b', '\x7f', '\x84'}) EXPECT_EQ(ScanCodeOf(c), 0) << int{c};
}

// Apart from Shift with a cursor key, which leaves the key's code, every combination that
// reads as an extended key has a code of its own: a program tells them apart by it alone.
TEST(PcKeyboard, EveryExtendedCodeNamesOneKeyCombination) {
  std::map<int, std::string> owner;
  // Enters a code under its combination's name. emplace leaves an existing entry alone and returns
  // it, so a clash names both combinations. The ASSERT guards the dereferences after it and leaves
  // only this lambda, so the sweep goes on with the next key.
  const auto claim = [&](std::optional<KeyPress> key, const std::string& name) {
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key->ascii, 0) << name;
    const auto [at, added] = owner.emplace(key->scan, name);
    EXPECT_TRUE(added) << name << " has the code " << int{key->scan} << " of " << at->second;
  };
  for (int n = 1; n <= 12; ++n) {
    for (KeyModifier modifier : kModifiers) {
      claim(FunctionKey(n, modifier), Name("F", n, " #", int(modifier)));
    }
  }
  for (NavigationKey key : kNavigationKeys) {
    for (KeyModifier modifier : kModifiers) {
      const std::string name = Name("cursor key ", int(key));
      if (modifier == KeyModifier::kShift) {
        // Claiming this one would report a clash with the plain key, so it is compared with it
        // instead. Each cursor key therefore claims three codes, not four.
        EXPECT_EQ(NavigationKeyPress(key, modifier), NavigationKeyPress(key)) << name;
      } else {
        claim(NavigationKeyPress(key, modifier), Name(name, " #", int(modifier)));
      }
    }
  }
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789-=")) {
    claim(AltKey(c), Name("Alt-", c));
  }
  claim(kShiftTabKey, "Shift-Tab");
  // Function keys claim 12 * 4 = 48 codes, cursor keys 10 * 3 = 30, Alt with a character 26 + 10 +
  // 2 = 38, and Shift-Tab one. The map holds distinct codes, so a clash also lowers this sum.
  EXPECT_EQ(owner.size(), 48u + 30u + 38u + 1u);
}

TEST(PcKeyboard, CodesOfTheCombinationsThatTheFrontEndsBuild) {
  struct Case {
    const char* what;
    std::optional<KeyPress> key;
    std::optional<KeyPress> expected;
  };
  // The Ctrl codes are the character's low five bits: '[' is 0x5B and gives 27. '6' and '-' give
  // 30 and 31, which belong to '^' and '_' on the same keys. Letters give 1 to 26 in either case,
  // and the scan code stays that of the key.
  const Case cases[] = {
      {"F11", FunctionKey(11), ExtendedKey(133)},
      {"F12", FunctionKey(12), ExtendedKey(134)},
      {"Shift-F12", FunctionKey(12, KeyModifier::kShift), ExtendedKey(136)},
      {"Ctrl-F11", FunctionKey(11, KeyModifier::kCtrl), ExtendedKey(137)},
      {"Alt-F12", FunctionKey(12, KeyModifier::kAlt), ExtendedKey(140)},
      {"no F0", FunctionKey(0), std::nullopt},
      {"no F13", FunctionKey(13, KeyModifier::kAlt), std::nullopt},
      {"Ctrl-Home", NavigationKeyPress(NavigationKey::kHome, KeyModifier::kCtrl), ExtendedKey(119)},
      {"Ctrl-PgUp", NavigationKeyPress(NavigationKey::kPageUp, KeyModifier::kCtrl),
       ExtendedKey(132)},
      {"Ctrl-PgDn", NavigationKeyPress(NavigationKey::kPageDown, KeyModifier::kCtrl),
       ExtendedKey(118)},
      {"Ctrl-Del", NavigationKeyPress(NavigationKey::kDelete, KeyModifier::kCtrl),
       ExtendedKey(147)},
      {"Alt-Home", NavigationKeyPress(NavigationKey::kHome, KeyModifier::kAlt), ExtendedKey(151)},
      {"Alt-Del", NavigationKeyPress(NavigationKey::kDelete, KeyModifier::kAlt), ExtendedKey(163)},
      {"Alt with upper-case H", AltKey('H'), ExtendedKey(35)},
      {"Alt-=", AltKey('='), ExtendedKey(131)},
      {"no Alt code for a comma", AltKey(','), std::nullopt},
      {"Ctrl-A", CtrlKey('a'), KeyPress{1, 30}},
      {"Ctrl with upper-case Z", CtrlKey('Z'), KeyPress{26, 44}},
      {"Ctrl-2 is extended", CtrlKey('2'), KeyPress{0, 3}},
      {"Ctrl-[", CtrlKey('['), KeyPress{27, 26}},
      {"Ctrl-\\", CtrlKey('\\'), KeyPress{28, 43}},
      {"Ctrl-]", CtrlKey(']'), KeyPress{29, 27}},
      {"Ctrl-6", CtrlKey('6'), KeyPress{30, 7}},
      {"Ctrl--", CtrlKey('-'), KeyPress{31, 12}},
      {"no Ctrl code for 1", CtrlKey('1'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The optionals themselves are compared, so an expected nullopt matches only a combination
    // that has no code at all.
    EXPECT_EQ(c.key, c.expected);
  }
}

// The bytes are code page 437, small and capital letter in pairs, with 0xE1 for the sharp s. Each
// is expected at the scan code of the US key in the same place.
TEST(PcKeyboard, GermanLettersSitOnTheirOwnKeys) {
  const std::vector<std::pair<std::uint8_t, char>> letters = {
      {0x81, '['}, {0x9A, '['}, {0x94, ';'}, {0x99, ';'}, {0x84, '\''}, {0x8E, '\''}, {0xE1, '-'}};
  for (const auto& [letter, usKey] : letters) {
    EXPECT_EQ(GermanLetterScanCode(letter), ScanCodeOf(usKey)) << int{letter};
  }
  // 0x82 and 0xE0 lie right beside the letters 0x81 and 0xE1, and 'a' has a US key but is not one
  // of these letters.
  for (std::uint8_t other : {std::uint8_t{'a'}, std::uint8_t{0x82}, std::uint8_t{0xE0}}) {
    EXPECT_EQ(GermanLetterScanCode(other), 0) << int{other};
  }
}

TEST(PcKeyboard, TheEnhancedKeyboardAddedCtrlWithFourCursorKeysAndAltWithAll) {
  for (NavigationKey key : kNavigationKeys) {
    // With Ctrl, the other six keys (Home, End, both page keys, left and right) must not count as
    // additions.
    const bool addedWithCtrl = key == NavigationKey::kUp || key == NavigationKey::kDown ||
                               key == NavigationKey::kInsert || key == NavigationKey::kDelete;
    SCOPED_TRACE(int(key));
    EXPECT_FALSE(EnhancedKeyboardOnly(key, KeyModifier::kNone));
    EXPECT_FALSE(EnhancedKeyboardOnly(key, KeyModifier::kShift));
    EXPECT_EQ(EnhancedKeyboardOnly(key, KeyModifier::kCtrl), addedWithCtrl);
    EXPECT_TRUE(EnhancedKeyboardOnly(key, KeyModifier::kAlt));
  }
}

}  // namespace
}  // namespace platform
