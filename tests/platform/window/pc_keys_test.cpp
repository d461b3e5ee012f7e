/*
 * Runs sequences of SDL events through a KeyTranslator and compares the PC key actions that come
 * out. SDL reports a key press and the text it types as two events, and the translator must not
 * report both: it answers either at once from KeyDown, or from TextInput with the scan code of the
 * key before. Check passes each case to Translate, which makes a new translator, so no state
 * crosses from one case to the next. Within a case the order of the events matters.
 */
#include "platform/window/pc_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {
// Each PrintTo sits in a named namespace where GoogleTest can find it through the argument's type.
// The conversions to int print numbers instead of raw characters.
void PrintTo(const KeyPress& key, std::ostream* os) {
  *os << "{" << int{key.ascii} << ", " << int{key.scan} << "}";
}
}  // namespace platform

namespace platform::window {
void PrintTo(const PcKeyAction& action, std::ostream* os) {
  switch (action.kind) {
    case PcKeyAction::Kind::kPrintScreen:
      *os << "PrintScreen";
      break;
    case PcKeyAction::Kind::kFullScreen:
      *os << "FullScreen";
      break;
    case PcKeyAction::Kind::kSound:
      *os << "Sound";
      break;
    // Help prints its key as well, because F1 is expected to carry {0, 59} along.
    case PcKeyAction::Kind::kHelp:
      *os << "Help ";
      platform::PrintTo(action.key, os);
      break;
    case PcKeyAction::Kind::kKey:
      platform::PrintTo(action.key, os);
      break;
  }
}

namespace {

// One SDL event: a key going down, or the text it typed.
struct Event {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
  std::string text;  // a text event when not empty
};

// Leaves the text empty, which is how Translate tells a key going down from typed text.
Event Down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  return {scancode, sym, mod, {}};
}

// The text must not be empty, or Translate would take the event for a key with an unknown
// scancode.
Event Text(std::string utf8) {
  return {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, std::move(utf8)};
}

// Takes ints so that the cases can mix characters and numbers; the casts are needed because braces
// refuse a narrowing conversion.
PcKeyAction Key(int ascii, int scan) {
  return {PcKeyAction::Kind::kKey,
          {static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)}};
}

// For keys without a character: the first code is 0, and the scan code alone tells the key.
PcKeyAction Ext(int scan) {
  return Key(0, scan);
}

const PcKeyAction kPrintScreen{PcKeyAction::Kind::kPrintScreen, {}};
const PcKeyAction kFullScreen{PcKeyAction::Kind::kFullScreen, {}};
const PcKeyAction kSound{PcKeyAction::Kind::kSound, {}};

struct Case {
  const char* what;
  std::vector<Event> events;  // as SDL sends them, key down before its text
  std::vector<PcKeyAction> keys;
};

std::vector<PcKeyAction> Translate(const std::vector<Event>& events) {
  // The translator carries the last key from KeyDown over to TextInput, so each sequence has to
  // start with a fresh one.
  KeyTranslator translator;
  std::vector<PcKeyAction> keys;
  for (const Event& event : events) {
    if (!event.text.empty()) {
      // One text event can hold several characters and so give several keys.
      for (const KeyPress key : translator.TextInput(event.text)) {
        keys.push_back({PcKeyAction::Kind::kKey, key});
      }
      continue;
    }
    const SDL_Keysym keysym{event.scancode, event.sym, event.mod, 0};
    // Nothing comes back for a key whose character is still to arrive as text, nor for one without
    // a PC code such as Ctrl-up.
    if (const auto key = translator.KeyDown(keysym)) keys.push_back(*key);
  }
  return keys;
}

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(c.events), c.keys);
  }
}

TEST(PcKeys, TypedCharactersCarryTheScanCodeOfTheirKey) {
  // The character comes from the text and the scan code from the place: the German y on the US Z
  // key gives 'y' with 44, and ä becomes 0x84 with 40. After a dead key the latest key counts, so
  // ê gets the 18 of E. In the pasted text Φ uses up the 47 of V, which leaves 0 for x. The last
  // case keeps a real question mark apart from a character that cannot be converted.
  Check({
      {"a", {Down(SDL_SCANCODE_A, SDLK_a), Text("a")}, {Key('a', 30)}},
      {"Shift-M", {Down(SDL_SCANCODE_M, SDLK_m, KMOD_LSHIFT), Text("M")}, {Key('M', 50)}},
      {"m", {Down(SDL_SCANCODE_M, SDLK_m), Text("m")}, {Key('m', 50)}},
      {"digit 0", {Down(SDL_SCANCODE_0, SDLK_0), Text("0")}, {Key('0', 11)}},
      {"blank", {Down(SDL_SCANCODE_SPACE, SDLK_SPACE), Text(" ")}, {Key(' ', 57)}},
      // A German layout: the Y key sits where the US layout has Z.
      {"German y", {Down(SDL_SCANCODE_Z, SDLK_y), Text("y")}, {Key('y', 44)}},
      {"German ä", {Down(SDL_SCANCODE_APOSTROPHE, 0xE4), Text("ä")}, {Key(0x84, 40)}},
      {"German Ö", {Down(SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_LSHIFT), Text("Ö")}, {Key(0x99, 39)}},
      {"German ß", {Down(SDL_SCANCODE_MINUS, 0xDF), Text("ß")}, {Key(0xE1, 12)}},
      {"AltGr-Q types @", {Down(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@")}, {Key('@', 16)}},
      {"dead key then e",
       {Down(SDL_SCANCODE_GRAVE, SDLK_CARET), Down(SDL_SCANCODE_E, SDLK_e), Text("ê")},
       {Key(0x88, 18)}},
      {"keypad 7 with Num Lock",
       {Down(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), Text("7")},
       {Key('7', 71)}},
      {"pasted text: the key's scan code for the first character only",
       {Down(SDL_SCANCODE_V, SDLK_v), Text("Φx")},
       {Key(0xE8, 47), Key('x', 0)}},
      {"characters outside code page 437 are dropped",
       {Down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), Text("€")},
       {}},
      {"a question mark is kept",
       {Down(SDL_SCANCODE_SLASH, SDLK_QUESTION), Text("?")},
       {Key('?', 53)}},
  });
}

TEST(PcKeys, KeysWithoutTextGiveTheBiosCodes) {
  // No text follows these keys, so KeyDown alone has to answer. The function keys run in tens: F1
  // to F10 are 59 to 68 and with Shift 84 to 93, so F10 is 59 + 9 and Shift-F10 is 84 + 9. Ctrl
  // starts at 94, and Alt ends at 113 for F10. Shift turns Tab from character 9 into 0 under the
  // same scan code 15.
  Check({
      {"Enter", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN)}, {Key(13, 28)}},
      {"keypad Enter", {Down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, {Key(13, 28)}},
      {"Esc", {Down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, {Key(27, 1)}},
      {"Backspace", {Down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, {Key(8, 14)}},
      {"Tab", {Down(SDL_SCANCODE_TAB, SDLK_TAB)}, {Key(9, 15)}},
      {"Shift-Tab", {Down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT)}, {Ext(15)}},
      {"up", {Down(SDL_SCANCODE_UP, SDLK_UP)}, {Ext(72)}},
      {"left", {Down(SDL_SCANCODE_LEFT, SDLK_LEFT)}, {Ext(75)}},
      {"right", {Down(SDL_SCANCODE_RIGHT, SDLK_RIGHT)}, {Ext(77)}},
      {"down", {Down(SDL_SCANCODE_DOWN, SDLK_DOWN)}, {Ext(80)}},
      {"Shift-down is down", {Down(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_RSHIFT)}, {Ext(80)}},
      {"keypad 2 without Num Lock", {Down(SDL_SCANCODE_KP_2, SDLK_KP_2)}, {Ext(80)}},
      {"Home", {Down(SDL_SCANCODE_HOME, SDLK_HOME)}, {Ext(71)}},
      {"Delete", {Down(SDL_SCANCODE_DELETE, SDLK_DELETE)}, {Ext(83)}},
      {"Ctrl-left", {Down(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL)}, {Ext(115)}},
      {"Ctrl-up has no code", {Down(SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL)}, {}},
      {"F1 is the window's help, with the key for a program without one",
       {Down(SDL_SCANCODE_F1, SDLK_F1)},
       {{PcKeyAction::Kind::kHelp, {0, 59}}}},
      {"F4", {Down(SDL_SCANCODE_F4, SDLK_F4)}, {Ext(62)}},
      {"F10", {Down(SDL_SCANCODE_F10, SDLK_F10)}, {Ext(68)}},
      {"Shift-F1", {Down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT)}, {Ext(84)}},
      {"Shift-F10", {Down(SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT)}, {Ext(93)}},
      {"Ctrl-F1", {Down(SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL)}, {Ext(94)}},
      {"Alt-F10", {Down(SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT)}, {Ext(113)}},
      {"F11 is the window's full screen", {Down(SDL_SCANCODE_F11, SDLK_F11)}, {kFullScreen}},
      {"F12 is the window's sound", {Down(SDL_SCANCODE_F12, SDLK_F12)}, {kSound}},
      {"Shift-F12 too", {Down(SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT)}, {kSound}},
      {"PrintScreen", {Down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)}, {kPrintScreen}},
      {"a lone modifier", {Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, {}},
  });
}

TEST(PcKeys, AltAndCtrlCombinationsIgnoreTheTextTheHostSends) {
  // KeyDown decides here, and a text that follows is dropped even if the key gave nothing, as
  // Alt-comma shows. Alt goes by the place, so the German Z key gives 21. Ctrl counts the letter
  // from a = 1, so z gives 26, while its scan code stays that of the place. The digits under Alt
  // have codes of their own: 120 for 1 up to 128 for 9, then 129 for 0. Ctrl turns Enter from 13
  // into 10.
  Check({
      {"Alt-Q", {Down(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT), Text("q")}, {Ext(16)}},
      {"Alt-P", {Down(SDL_SCANCODE_P, SDLK_p, KMOD_LALT), Text("p")}, {Ext(25)}},
      {"Alt-A", {Down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT)}, {Ext(30)}},
      {"Alt-H", {Down(SDL_SCANCODE_H, SDLK_h, KMOD_LALT), Text("h")}, {Ext(35)}},
      {"Alt-L", {Down(SDL_SCANCODE_L, SDLK_l, KMOD_LALT)}, {Ext(38)}},
      {"Alt-Z", {Down(SDL_SCANCODE_Z, SDLK_z, KMOD_LALT)}, {Ext(44)}},
      {"Alt-M", {Down(SDL_SCANCODE_M, SDLK_m, KMOD_LALT), Text("m")}, {Ext(50)}},
      // Positions, not letters: the German Z key is the US Y key.
      {"German Alt-Z", {Down(SDL_SCANCODE_Y, SDLK_z, KMOD_LALT), Text("z")}, {Ext(21)}},
      {"Alt-Shift-H",
       {Down(SDL_SCANCODE_H, SDLK_h, KMOD_LALT | KMOD_LSHIFT), Text("H")},
       {Ext(35)}},
      {"Alt-1", {Down(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), Text("1")}, {Ext(120)}},
      {"Alt-9", {Down(SDL_SCANCODE_9, SDLK_9, KMOD_LALT)}, {Ext(128)}},
      {"Alt-0", {Down(SDL_SCANCODE_0, SDLK_0, KMOD_LALT)}, {Ext(129)}},
      {"Alt-comma types nothing", {Down(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT), Text(",")}, {}},
      {"Alt-Enter is the window's full screen",
       {Down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)},
       {kFullScreen}},
      {"with either Alt and the keypad's Enter",
       {Down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)},
       {kFullScreen}},
      {"Ctrl-C", {Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, {Key(3, 46)}},
      {"Ctrl-X", {Down(SDL_SCANCODE_X, SDLK_x, KMOD_RCTRL)}, {Key(24, 45)}},
      {"Ctrl-A", {Down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL)}, {Key(1, 30)}},
      {"Ctrl-Z", {Down(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL)}, {Key(26, 44)}},
      // Ctrl takes the layout's letter: Ctrl-Z on the German Z key.
      {"German Ctrl-Z", {Down(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL)}, {Key(26, 21)}},
      {"Ctrl-Shift-C",
       {Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), Text("C")},
       {Key(3, 46)}},
      {"Ctrl-Enter", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL)}, {Key(10, 28)}},
      {"Ctrl-Alt-Q gives nothing", {Down(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT)}, {}},
  });
}

TEST(PcKeys, TextIsDroppedOnlyForTheKeyThatWasAlreadyReported) {
  // Dropping a text has to end with the next key down. Enter is reported at once and sends no
  // text; if the translator went on waiting for one, the a typed next would be lost. In the same
  // way the h after Alt-H is a new key press and must come through with its own 35. In quick
  // typing F2 is reported first, and the text then belongs to V, the latest key down, with 47.
  Check({
      {"Alt-H then h",
       {Down(SDL_SCANCODE_H, SDLK_h, KMOD_LALT), Text("h"), Down(SDL_SCANCODE_H, SDLK_h),
        Text("h")},
       {Ext(35), Key('h', 35)}},
      {"Enter sends no text; the next key's text counts",
       {Down(SDL_SCANCODE_RETURN, SDLK_RETURN), Down(SDL_SCANCODE_A, SDLK_a), Text("a")},
       {Key(13, 28), Key('a', 30)}},
      {"a key held down repeats",
       {Down(SDL_SCANCODE_B, SDLK_b), Text("b"), Down(SDL_SCANCODE_B, SDLK_b), Text("b")},
       {Key('b', 48), Key('b', 48)}},
      {"quick typing: the second key goes down before the first one's text",
       {Down(SDL_SCANCODE_F2, SDLK_F2), Down(SDL_SCANCODE_V, SDLK_v), Text("v")},
       {Ext(60), Key('v', 47)}},
  });
}

}  // namespace
}  // namespace platform::window
