/*
 * Drives DecodeTerminalInput with raw terminal bytes and compares the key presses it returns, each
 * a pair of PC ASCII and scan code, and the number of bytes it consumed. Most tests are tables of
 * cases handed to Check together with two settings: whether the wait after Esc is over, and which
 * character set and function key numbering to assume. The consumed count matters as much as the
 * keys, because it tells a sequence that was dropped from one that is still waiting for its
 * remaining bytes.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {
// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// KeyPress and not in the test's own. The conversions to int make the codes appear as numbers;
// byte-sized values would be streamed as raw characters, and control codes would garble the
// failure message.
void PrintTo(const KeyPress& key, std::ostream* os) {
  *os << "{" << int{key.ascii} << ", " << int{key.scan} << "}";
}
}  // namespace platform

namespace platform::terminal {
namespace {

// No input can be this long, so the value is free to mark a case that expects its whole input to
// be consumed.
constexpr std::size_t kAll = std::string::npos;

struct Case {
  const char* what;
  // A string literal ends at its first zero byte when it is converted to std::string, so an input
  // holding byte 0 needs the count constructor, as the Ctrl-@ case does.
  std::string bytes;
  std::vector<KeyPress> keys;
  std::size_t consumed = kAll;  // kAll: every byte
};

// The checks are EXPECT, so a failing row doesn't stop the rows after it, and the trace names the
// row that failed.
void Check(const std::vector<Case>& cases, bool escDelayOver, const KeyDecoderOptions& options) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedInput got = DecodeTerminalInput(c.bytes, escDelayOver, options);
    EXPECT_EQ(got.keys, c.keys);
    // Checked even where no keys are expected: empty keys with everything consumed means the input
    // was discarded, while empty keys with 0 consumed means it must be offered again with more
    // bytes behind it.
    EXPECT_EQ(got.consumed, c.consumed == kAll ? c.bytes.size() : c.consumed);
  }
}

// Builds a key without a character: ASCII 0 tells the reader to look at the scan code. The code
// must fit in a byte, since the cast drops higher bits.
KeyPress Ext(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// Shift changes the ASCII code but not the scan code, so 'a' and 'A' both carry 30. A Ctrl letter
// keeps its key's scan code as well: byte 3 gives {3, 46}, with 46 being the C key. Ctrl-@ is the
// exception with ASCII 0, so only its scan code identifies it.
TEST(KeyDecoder, OrdinaryKeysGiveTheirAsciiAndUsScanCodes) {
  Check(
      {
          {"a", "a", {{'a', 30}}},
          {"A", "A", {{'A', 30}}},
          {"m", "m", {{'m', 50}}},
          {"M", "M", {{'M', 50}}},
          {"digit", "7", {{'7', 8}}},
          {"zero", "0", {{'0', 11}}},
          {"less", "<", {{'<', 51}}},
          {"greater", ">", {{'>', 52}}},
          {"plus", "+", {{'+', 13}}},
          {"minus", "-", {{'-', 12}}},
          {"blank", " ", {{' ', 57}}},
          {"Enter", "\r", {{13, 28}}},
          {"Backspace DEL", "\x7f", {{8, 14}}},
          {"Backspace BS", "\x08", {{8, 14}}},
          {"Tab", "\t", {{9, 15}}},
          {"Ctrl-C", "\x03", {{3, 46}}},
          {"Ctrl-X", "\x18", {{24, 45}}},
          {"Ctrl-@", std::string(1, '\0'), {Ext(3)}},
          {"a plan typed", "V300\r", {{'V', 47}, {'3', 4}, {'0', 11}, {'0', 11}, {13, 28}}},
      },
      false, {});
}

// Alt with a letter keeps the letter's ordinary scan code, such as 30 for A, but digits move to a
// range of their own, 118 above their ordinary codes: 7 goes from 8 to 126 and 0 from 11 to 129.
TEST(KeyDecoder, AltWithLettersAndDigitsGivesThePcCodes) {
  // The PC's codes of Alt with each letter and digit.
  const std::vector<std::pair<char, int>> table = {
      {'q', 16},  {'w', 17},  {'e', 18},  {'r', 19},  {'t', 20},  {'y', 21},
      {'u', 22},  {'i', 23},  {'o', 24},  {'p', 25},  {'a', 30},  {'s', 31},
      {'d', 32},  {'f', 33},  {'g', 34},  {'h', 35},  {'j', 36},  {'k', 37},
      {'l', 38},  {'z', 44},  {'x', 45},  {'c', 46},  {'v', 47},  {'b', 48},
      {'n', 49},  {'m', 50},  {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123},
      {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129}};
  for (const auto& [key, scan] : table) {
    SCOPED_TRACE(std::string("Alt-") + key);
    const std::string bytes = std::string("\x1b") + key;
    EXPECT_EQ(DecodeTerminalInput(bytes, false).keys, std::vector<KeyPress>{Ext(scan)});
    if (key >= 'a' && key <= 'z') {
      // A capital after Esc must give the same code as the small letter, since the PC has no
      // separate code for Alt with Shift and a letter.
      const std::string shifted = std::string("\x1b") + static_cast<char>(key - 'a' + 'A');
      // Esc O also begins the VT100 function keys: as Alt-O it counts only after the delay.
      const bool delayOver = key == 'o';
      EXPECT_EQ(DecodeTerminalInput(shifted, delayOver).keys, std::vector<KeyPress>{Ext(scan)});
    }
  }
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequenceOnlyUntilTheDelayIsOver) {
  // With the delay still running, an unfinished tail is left unconsumed, while complete keys
  // before it are delivered at once: "ab" followed by half a sequence gives two keys and a count
  // of 2. In the last row the first Esc is a key of its own and only the second one turns h into
  // Alt-H.
  Check(
      {
          {"lone Esc", "\x1b", {}, 0},
          {"Esc O may be Alt-O or the start of F1", "\x1bO", {}, 0},
          {"Esc [ may start a cursor key", "\x1b[", {}, 0},
          {"half a function key", "\x1b[15", {}, 0},
          {"keys before a sequence still arriving", "ab\x1b[1;", {{'a', 30}, {'b', 48}}, 2},
          {"half a UTF-8 letter", "\xc3", {}, 0},
          {"Esc then Enter at once", "\x1b\r", {{27, 1}, {13, 28}}},
          {"Esc twice then a letter", "\x1b\x1bh", {{27, 1}, Ext(35)}},
      },
      false, {});
  // Once the delay is over nothing may be held back, so each row expects full consumption. The
  // tail either becomes keys, as Esc O becomes Alt-O, or disappears without any.
  Check(
      {
          {"lone Esc", "\x1b", {{27, 1}}},
          {"Esc O is Alt-O", "\x1bO", {Ext(24)}},
          {"Esc [ alone has no PC key", "\x1b[", {}},
          {"a broken-off sequence is dropped", "\x1b[15", {}},
          {"Esc pressed twice", "\x1b\x1b", {{27, 1}, {27, 1}}},
          {"half a UTF-8 letter is dropped", "\xc3", {}},
      },
      true, {});
}

// A pasted run of Esc bytes is taken in one pass: long runs once took time with the square of
// their length and overflowed the stack.
TEST(KeyDecoder, ALongRunOfEscIsTakenWhole) {
  constexpr std::size_t kRun = 120000;
  const std::string run(kRun, '\x1b');
  // One fewer than the run, because the last Esc belongs to whatever follows: before "h" it
  // becomes part of Alt-H, and standing alone it is added back as the final Esc key.
  const std::vector<KeyPress> escKeys(kRun - 1, {27, 1});
  std::vector<KeyPress> escThenAltH = escKeys;
  escThenAltH.push_back(Ext(35));
  std::vector<KeyPress> everyEsc = escKeys;
  everyEsc.push_back({27, 1});
  // What follows decides the meaning of the whole run. Before a letter the earlier Escs are keys,
  // but before a cursor sequence they collapse into a single Alt. That is why the last row
  // consumes only the "a": until the sequence is complete, not even the first Esc can be
  // delivered.
  Check(
      {
          {"the run may go on", run, {}, 0},
          {"before a letter: Esc keys and Alt with the letter", run + "h", escThenAltH},
          {"before a cursor key: that key with Alt", run + "\x1b[A", {Ext(152)}},
          {"before a sequence still arriving", "a" + run + "[1;", {{'a', 30}}, 1},
      },
      false, {});
  Check({{"alone: every Esc is the Esc key", run, everyEsc}}, true, {});
}

TEST(KeyDecoder, XtermAndTmuxCursorAndFunctionKeys) {
  // The number after the semicolon is 1 plus the modifier bits, Shift 1, Alt 2 and Ctrl 4, so 2, 3
  // and 5 mean Shift, Alt and Ctrl. From F1 to F10 the PC codes shift by a fixed amount: F1 is 59,
  // with Shift 84, with Ctrl 94 and with Alt 104. The last row checks that neighbouring sequences
  // in one read are split at the right bytes.
  Check(
      {
          {"Up", "\x1b[A", {Ext(72)}},
          {"Down", "\x1b[B", {Ext(80)}},
          {"Right", "\x1b[C", {Ext(77)}},
          {"Left", "\x1b[D", {Ext(75)}},
          {"Up, cursor key mode", "\x1bOA", {Ext(72)}},
          {"Left, cursor key mode", "\x1bOD", {Ext(75)}},
          {"F1", "\x1bOP", {Ext(59)}},
          {"F2", "\x1bOQ", {Ext(60)}},
          {"F4", "\x1bOS", {Ext(62)}},
          {"F5", "\x1b[15~", {Ext(63)}},
          {"F6", "\x1b[17~", {Ext(64)}},
          {"F9", "\x1b[20~", {Ext(67)}},
          {"F10", "\x1b[21~", {Ext(68)}},
          {"F12", "\x1b[24~", {Ext(134)}},
          {"Shift-F1", "\x1b[1;2P", {Ext(84)}},
          {"Shift-F3", "\x1b[1;2R", {Ext(86)}},
          {"Shift-F4", "\x1b[1;2S", {Ext(87)}},
          {"Shift-F5", "\x1b[15;2~", {Ext(88)}},
          {"Shift-F10", "\x1b[21;2~", {Ext(93)}},
          {"Shift-F1, old xterm", "\x1bO2P", {Ext(84)}},
          {"Ctrl-F1", "\x1b[1;5P", {Ext(94)}},
          {"Alt-F10", "\x1b[21;3~", {Ext(113)}},
          {"Shift-Up is Up", "\x1b[1;2A", {Ext(72)}},
          {"Ctrl-Left", "\x1b[1;5D", {Ext(115)}},
          {"Ctrl-Right", "\x1b[1;5C", {Ext(116)}},
          {"Alt-Up", "\x1b[1;3A", {Ext(152)}},
          {"Home", "\x1b[H", {Ext(71)}},
          {"End", "\x1b[F", {Ext(79)}},
          {"Insert", "\x1b[2~", {Ext(82)}},
          {"Delete", "\x1b[3~", {Ext(83)}},
          {"Page Up", "\x1b[5~", {Ext(73)}},
          {"Page Down", "\x1b[6~", {Ext(81)}},
          {"Shift-Tab", "\x1b[Z", {Ext(15)}},
          {"keypad Enter", "\x1bOM", {{13, 28}}},
          {"F4, Alt-H, M in one read", "\x1bOS\x1bhM", {Ext(62), Ext(35), {'M', 50}}},
      },
      false, {});
}

TEST(KeyDecoder, Vt220AndLinuxConsoleFunctionKeys) {
  // With default options 23~ is F11, and the numbers from 25 on are the shifted keys, with gaps:
  // 26 is Shift-F2, but 28 is Shift-F3.
  Check(
      {
          {"F1, VT220", "\x1b[11~", {Ext(59)}},
          {"F4, VT220", "\x1b[14~", {Ext(62)}},
          {"F1, Linux", "\x1b[[A", {Ext(59)}},
          {"F5, Linux", "\x1b[[E", {Ext(63)}},
          {"no F6 in this form", "\x1b[[F", {}},
          {"F11", "\x1b[23~", {Ext(133)}},
          {"Shift-F1, Linux (F13)", "\x1b[25~", {Ext(84)}},
          {"Shift-F2, Linux", "\x1b[26~", {Ext(85)}},
          {"Shift-F3, Linux", "\x1b[28~", {Ext(86)}},
          {"Shift-F4, Linux", "\x1b[29~", {Ext(87)}},
          {"Shift-F8, Linux", "\x1b[34~", {Ext(91)}},
          {"Home, Linux", "\x1b[1~", {Ext(71)}},
          {"End, Linux", "\x1b[4~", {Ext(79)}},
      },
      false, {});
}

TEST(KeyDecoder, RxvtFunctionKeysAndModifiers) {
  // The same numbers mean other keys here, 23~ being Shift-F1 instead of F11, so the bytes alone
  // can't settle it and the option must. The final character carries the modifier: $ for Shift, ^
  // for Ctrl and @ for both, where Ctrl wins because the PC has no code for the pair.
  Check(
      {
          {"F1", "\x1b[11~", {Ext(59)}},
          {"Shift-F1", "\x1b[23~", {Ext(84)}},
          {"Shift-F2", "\x1b[24~", {Ext(85)}},
          {"Shift-F4", "\x1b[26~", {Ext(87)}},
          {"Shift-F10", "\x1b[34~", {Ext(93)}},
          {"Shift-F11", "\x1b[23$", {Ext(135)}},
          {"Ctrl-F1", "\x1b[11^", {Ext(94)}},
          {"Ctrl-Shift-F1 reads as Ctrl", "\x1b[23@", {Ext(94)}},
          {"Home", "\x1b[7~", {Ext(71)}},
          {"End", "\x1b[8~", {Ext(79)}},
          {"Shift-Up is Up", "\x1b[a", {Ext(72)}},
          {"Ctrl-Left", "\x1bOd", {Ext(115)}},
          {"Alt-Up", "\x1b\x1b[A", {Ext(152)}},
          {"Alt-F1", "\x1b\x1b[11~", {Ext(104)}},
      },
      false, {.utf8 = true, .rxvtFunctionKeys = true});
}

TEST(KeyDecoder, CharactersBeyondAsciiBecomeCodePage437) {
  // Umlauts and ß take the scan codes of the keys at their place on a German keyboard; é has none
  // and gets scan code 0 but still delivers its character. A character outside the code page is
  // consumed without a key. A broken lead byte must not swallow the x behind it.
  Check(
      {
          {"ä", "\xc3\xa4", {{0x84, 40}}},
          {"Ö", "\xc3\x96", {{0x99, 39}}},
          {"ü", "\xc3\xbc", {{0x81, 26}}},
          {"ß", "\xc3\x9f", {{0xE1, 12}}},
          {"é has no key of its own", "\xc3\xa9", {{0x82, 0}}},
          {"€ is not in the code page", "\xe2\x82\xac", {}},
          {"a stray continuation byte", "\xa4x", {{'x', 45}}},
          {"a lead byte without its continuation", "\xc3x", {{'x', 45}}},
      },
      false, {});
  // Without UTF-8 each byte is a character by itself, so 0xE4 is complete and nothing is awaited.
  // Byte 0x85 would be a letter in code page 437, so passing it through unconverted would invent a
  // key.
  Check({{"ä in Latin-1", "\xe4", {{0x84, 40}}}, {"a C1 control", "\x85", {}}}, false,
        {.utf8 = false, .rxvtFunctionKeys = false});
}

TEST(KeyDecoder, SequencesOfNoPcKeyAreDroppedWhole) {
  // Full consumption is the point of these rows: if only the start of a sequence were dropped, the
  // rest, such as "200~", would arrive as typed characters. A control byte inside a sequence ends
  // it and still counts as a key, so Enter isn't lost.
  Check(
      {
          {"paste start", "\x1b[200~", {}},
          {"mouse report", "\x1b[<0;10;5M", {}},
          {"device attributes", "\x1b[?1;2c", {}},
          {"unknown final", "\x1b[5y", {}},
          {"Alt with punctuation", "\x1b;", {}},
          {"cut off by a control byte", "\x1b[1\r", {{13, 28}}},
          {"overlong", "\x1b[" + std::string(40, '1') + "~", {}},
      },
      false, {});
}

}  // namespace
}  // namespace platform::terminal
