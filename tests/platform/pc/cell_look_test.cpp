/*
 * Checks how a text cell's character and attribute byte become colours, a visible or hidden glyph
 * and an underline, and when blinking changes the picture. LookOfCell gets the blink phase as an
 * argument, so its cases need no clock. CellBlinks and ScreenHasBlinkingCells tell whether the
 * phase makes a difference to a cell or to the visible screen. The remaining functions derive the
 * text and cursor phases, and the wait until the next change, from a time in milliseconds.
 */
#include "platform/pc/cell_look.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// PC colour numbers, as the attribute byte's nibbles name them.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kLightGrey = 7;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

TEST(CellLook, AttributeBytesOfColourAndMonochromeAdapters) {
  struct Case {
    const char* what;
    std::uint8_t attribute;
    bool monochrome;
    bool blinkPhaseOn;
    CellLook expected;
  };
  // On colour adapters the low nibble is the foreground and bits 4 to 6 are the background: 0x1E
  // is 14 on 1, and 0xC7 is 7 on 4 with the blink bit set. Monochrome keeps the intense and blink
  // bits but has no colours: 0x43 looks like normal text, a foreground of 1 gives the underline,
  // and 0x70 is reverse.
  const std::vector<Case> cases = {
      {"yellow on blue", 0x1E, false, true, {kYellow, kBlue, true, false}},
      {"bit 3 makes the foreground intense", 0x0F, false, true, {kWhite, kBlack, true, false}},
      {"bit 7 blinks instead of a bright background",
       0xC7,
       false,
       true,
       {kLightGrey, kRed, true, false}},
      {"blinking, dark phase: only the background",
       0x9E,
       false,
       false,
       {kYellow, kBlue, false, false}},
      {"steady text ignores the phase", 0x1E, false, false, {kYellow, kBlue, true, false}},
      {"a character in its background colour cannot be seen",
       0x11,
       false,
       true,
       {kBlue, kBlue, false, false}},
      {"the intense bit tells a foreground from its background",
       0x19,
       false,
       true,
       {9, kBlue, true, false}},
      {"MDA normal", 0x07, true, true, {kLightGrey, kBlack, true, false}},
      {"MDA intense", 0x0F, true, true, {kWhite, kBlack, true, false}},
      {"MDA underline", 0x01, true, true, {kLightGrey, kBlack, true, true}},
      {"MDA intense underline", 0x09, true, true, {kWhite, kBlack, true, true}},
      {"MDA reverse", 0x70, true, true, {kBlack, kLightGrey, true, false}},
      {"MDA blinking reverse, dark phase", 0xF0, true, false, {kBlack, kLightGrey, false, false}},
      {"MDA invisible", 0x00, true, true, {kBlack, kBlack, false, false}},
      {"MDA foreground 0 off background 7 is invisible",
       0x40,
       true,
       true,
       {kBlack, kBlack, false, false}},
      {"MDA colour bits are no colours (cyan on red)",
       0x43,
       true,
       true,
       {kLightGrey, kBlack, true, false}},
      {"MDA background bits without reverse are ignored",
       0x1F,
       true,
       true,
       {kWhite, kBlack, true, false}},
      {"MDA blinking underline, dark phase: no underline",
       0x81,
       true,
       false,
       {kLightGrey, kBlack, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The colours stay the same in the dark phase. Only glyphShown and underline go off, so a
    // drawing routine can still fill the background.
    const CellLook got = LookOfCell(c.attribute, c.monochrome, c.blinkPhaseOn);
    EXPECT_EQ(got.foreground, c.expected.foreground);
    EXPECT_EQ(got.background, c.expected.background);
    EXPECT_EQ(got.glyphShown, c.expected.glyphShown);
    EXPECT_EQ(got.underline, c.expected.underline);
  }
}

TEST(CellLook, OnlyCellsThatChangeWithThePhaseBlink) {
  struct Case {
    const char* what;
    std::uint8_t character;
    std::uint8_t attribute;
    bool monochrome;
    bool blinks;
  };
  // A cell blinks if something visible goes away in the dark phase. Blank, byte 0 and byte 255
  // have empty glyphs, and 0x91 is blue on blue, so the blink bit has no effect there. The
  // monochrome 0x81 blinks even on a blank, because its underline goes dark.
  const std::vector<Case> cases = {
      {"blinking letter", 'A', 0x9E, false, true},
      {"steady letter", 'A', 0x1E, false, false},
      {"blinking blank", ' ', 0x9E, false, false},
      {"blinking byte 0", 0x00, 0x9E, false, false},
      {"blinking byte 255", 0xFF, 0x9E, false, false},
      {"blinking full block", 0xDB, 0x9E, false, true},
      {"blinking letter in its background colour", 'A', 0x91, false, false},
      {"MDA blinking underlined blank: the underline blinks", ' ', 0x81, true, true},
      {"MDA blinking invisible letter", 'A', 0x80, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CellBlinks(c.character, c.attribute, c.monochrome), c.blinks);
  }
}

TEST(CellLook, BlinkingCellsCountOnlyOnTheVisibleScreen) {
  // A cell takes two bytes, the character at the even index and its attribute at the odd one after
  // it.
  std::vector<std::uint8_t> cells(80 * kTextRows * 2);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = 'x';
    cells[i + 1] = 0x07;
  }
  TextScreenView view;
  view.columns = 80;
  // The view refers to the vector's memory, so the change made to cells below is seen through it.
  view.cells = cells;
  EXPECT_FALSE(ScreenHasBlinkingCells(view));
  cells[cells.size() - 1] = 0x8F;  // the last cell of an 80-column screen
  EXPECT_TRUE(ScreenHasBlinkingCells(view));
  // In the 40-column mode the second half of the memory is not on the screen.
  view.columns = 40;
  EXPECT_FALSE(ScreenHasBlinkingCells(view));
}

TEST(CellLook, BlinkPhasesFollowTheClock) {
  struct Case {
    std::int64_t ms;
    bool textOn;
    bool cursorOn;
    int untilChange;
  };
  // Text: 267 ms lit, 267 ms dark; cursor: 133 ms each.
  const std::vector<Case> cases = {
      {0, true, true, 133},   {132, true, true, 1},       {133, true, false, 133},
      {266, true, true, 1},   {267, false, true, 132},    {400, false, false, 132},
      {534, true, true, 131}, {10000, false, false, 108},
  };
  // The wait is the shorter of the two remaining times. At 400 ms the text is 133 ms into its dark
  // phase with 134 left, and the cursor is 1 ms into its fourth phase with 132 left, so the answer
  // is 132. At 266 ms it is the text that changes first, after 1 ms.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(TextBlinkOn(c.ms), c.textOn);
    EXPECT_EQ(CursorBlinkOn(c.ms), c.cursorOn);
    EXPECT_EQ(MsUntilBlinkChange(c.ms), c.untilChange);
  }
}

}  // namespace
}  // namespace platform
