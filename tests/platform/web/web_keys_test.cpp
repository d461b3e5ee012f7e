/*
 * Checks the translation of browser keydown events into the pairs of character and scan code of a
 * PC keyboard. TranslateKey gets the place of the key, the character it gives and the modifiers,
 * and returns an action or nothing. PcScanCode is tested on its own, as it looks at the place
 * alone.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace platform::web {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// for failure messages. The conversions to int print the codes as numbers instead of raw
// characters.
void PrintTo(const PcKeyAction& action, std::ostream* out) {
  *out << (action.kind == PcKeyAction::Kind::kPrintScreen ? "PrintScreen" : "key") << " {"
       << int{action.key.ascii} << ", " << int{action.key.scan} << "}";
}

namespace {

PcKeyAction Key(std::uint8_t ascii, std::uint8_t scan) {
  return {PcKeyAction::Kind::kKey, {ascii, scan}};
}

struct Case {
  const char* what;
  // Place and character, then the flags Shift, Ctrl, Alt and Num Lock in this order.
  DomKeyEvent event;
  // Empty when the event must give no key at all.
  std::optional<PcKeyAction> expected;
};

// The keydown events of a browser on the German and the US layout, and what a PC with a German
// keyboard reports for the same keys.
TEST(WebKeys, KeydownEventsGiveThePcCodes) {
  // Plain typing pairs the code page 437 character with the scan code of the place: ä is 0x84, and
  // the Quote key gives 0x28. Alt turns the character into 0 and keeps the scan code. Ctrl takes
  // the layout's letter counted from a = 1, so the German Z at KeyY gives 26 with 0x15.
  const Case cases[] = {
      {"a", {"KeyA", "a"}, Key('a', 0x1E)},
      {"Z on the German layout sits at the US Y", {"KeyY", "Z", true}, Key('Z', 0x15)},
      {"y on the German layout sits at the US Z", {"KeyZ", "y"}, Key('y', 0x2C)},
      {"umlaut", {"Quote", "ä"}, Key(0x84, 0x28)},
      {"capital umlaut", {"Semicolon", "Ö", true}, Key(0x99, 0x27)},
      {"sharp s", {"Minus", "ß"}, Key(0xE1, 0x0C)},
      {"< beside the left Shift", {"IntlBackslash", "<"}, Key('<', 0x56)},
      {"> beside the left Shift", {"IntlBackslash", ">", true}, Key('>', 0x56)},
      {"AltGr-Q types @, not Alt-Q", {"KeyQ", "@"}, Key('@', 0x10)},
      {"Alt-H", {"KeyH", "h", false, false, true}, Key(0, 0x23)},
      {"Alt goes by the place: Alt-Z on the German layout",
       {"KeyY", "z", false, false, true},
       Key(0, 0x15)},
      {"Ctrl-C", {"KeyC", "c", false, true}, Key(3, 0x2E)},
      {"Ctrl with the German Z", {"KeyY", "z", false, true}, Key(26, 0x15)},
      {"F1", {"F1", "F1"}, Key(0, 0x3B)},
      {"Shift-F1", {"F1", "F1", true}, Key(0, 0x54)},
      {"Alt-F10", {"F10", "F10", false, false, true}, Key(0, 0x71)},
      {"Enter", {"Enter", "Enter"}, Key(0x0D, 0x1C)},
      {"Enter of the keypad", {"NumpadEnter", "Enter"}, Key(0x0D, 0x1C)},
      {"Backspace", {"Backspace", "Backspace"}, Key(0x08, 0x0E)},
      {"Esc", {"Escape", "Escape"}, Key(0x1B, 0x01)},
      {"left arrow", {"ArrowLeft", "ArrowLeft"}, Key(0, 0x4B)},
      {"keypad 4 with Num Lock", {"Numpad4", "4"}, Key('4', 0x4B)},
      {"keypad 4 without Num Lock",
       {"Numpad4", "ArrowLeft", false, false, false, false},
       Key(0, 0x4B)},
      {"Print Screen",
       {"PrintScreen", "PrintScreen"},
       PcKeyAction{PcKeyAction::Kind::kPrintScreen, {}}},
      {"Shift alone", {"ShiftLeft", "Shift", true}, std::nullopt},
      {"a dead key", {"Equal", "Dead"}, std::nullopt},
      {"a character outside code page 437", {"KeyE", "€"}, std::nullopt},
      {"a key of no PC", {"MediaPlayPause", "MediaPlayPause"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKey(c.event), c.expected) << c.what;
  }
}

TEST(WebKeys, ScanCodesFollowThePlaceNotTheCharacter) {
  // The first entry names the pair type, which the braces after it are converted to. A place that
  // is not known gives 0.
  for (const auto& [code, scan] : {std::pair<const char*, int>{"KeyQ", 0x10},
                                   {"KeyY", 0x15},
                                   {"KeyZ", 0x2C},
                                   {"Digit1", 0x02},
                                   {"Space", 0x39},
                                   {"IntlBackslash", 0x56},
                                   {"F11", 0x57},
                                   {"Unknown", 0}}) {
    EXPECT_EQ(PcScanCode(code), scan) << code;
  }
}

}  // namespace
}  // namespace platform::web
