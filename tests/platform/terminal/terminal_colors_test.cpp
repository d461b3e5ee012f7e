/*
 * Checks how a PC screen's RGB colours and code page 437 characters are reduced to what a terminal
 * can show. DepthFromColorCount picks a colour depth, and MapColors turns a foreground and
 * background pair into colour numbers and text flags for that depth. FallbackFor supplies a line
 * drawing or ASCII substitute where a glyph itself can't be shown.
 */
#include "platform/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/cp437.h"
#include "platform/terminal/glyph_fallback.h"

namespace platform::terminal {
namespace {

// The 16 colours of the PC's text modes by colour number, as the CGA shows them.
constexpr std::uint32_t kPcColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

TEST(TerminalColors, DepthFromTheTerminalDescription) {
  EXPECT_EQ(DepthFromColorCount(false, 256), ColorDepth::kNone);
  EXPECT_EQ(DepthFromColorCount(true, 2), ColorDepth::kNone);
  EXPECT_EQ(DepthFromColorCount(true, 8), ColorDepth::k8);
  EXPECT_EQ(DepthFromColorCount(true, 16), ColorDepth::k16);
  // A count between two depths falls to the lower one, so 88 colours are used as 16.
  EXPECT_EQ(DepthFromColorCount(true, 88), ColorDepth::k16);
  EXPECT_EQ(DepthFromColorCount(true, 256), ColorDepth::k256);
  EXPECT_EQ(DepthFromColorCount(true, 0x1000000), ColorDepth::kDirect);
}

TEST(TerminalColors, With256ColoursLightGreyIsNotWhite) {
  // Fixed cube and grey ramp entries, never the themeable 0..15.
  struct Case {
    std::uint32_t rgb;
    int index;
  };
  // Cube entries are 16 + 36r + 6g + b with levels 0, 95, 135, 175, 215 and 255: 0xAA5500 is
  // nearest to levels 3, 1 and 0, giving 16 + 108 + 6 = 130. Greys may fit the ramp better: 0xAA
  // is 170, closer to the ramp's 168 at 248 than to the cube's 175.
  for (const Case& c : std::vector<Case>{{0xAAAAAA, 248},
                                         {0xFFFFFF, 231},
                                         {0x555555, 240},
                                         {0x000000, 16},
                                         {0x0000AA, 19},
                                         {0xAA5500, 130},
                                         {0xFFFF55, 227}}) {
    SCOPED_TRACE(c.rgb);
    EXPECT_EQ(NearestXterm256(c.rgb), c.index);
  }
  std::set<int> distinct;
  for (std::uint32_t rgb : kPcColours) distinct.insert(NearestXterm256(rgb));
  EXPECT_EQ(distinct.size(), 16u) << "two PC colours look the same";
}

TEST(TerminalColors, The16PcColoursAreThe16AnsiColours) {
  // PC order (black, blue, green, cyan, red, magenta, brown, grey...) to ANSI order.
  const std::vector<int> ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // PC numbers hold blue in bit 0 and red in bit 2, ANSI the other way round, while bit 3 means
  // bright in both: brown 6 becomes 3, and light blue 9 becomes 12.
  for (std::size_t pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(MapColors(kPcColours[pc], 0, ColorDepth::k16).foreground, ansi[pc]);
  }
}

TEST(TerminalColors, EightColoursShowBrightTextInBold) {
  // Bright yellow becomes colour 3 plus bold, while light grey stays colour 7 without bold, which
  // keeps it apart from white.
  EXPECT_EQ(MapColors(0xFFFF55, 0x0000AA, ColorDepth::k8), (TerminalColors{3, 4, true, false}));
  EXPECT_EQ(MapColors(0xAAAAAA, 0x000000, ColorDepth::k8), (TerminalColors{7, 0, false, false}));
  EXPECT_EQ(MapColors(0x000000, 0xAAAAAA, ColorDepth::k8), (TerminalColors{0, 7, false, false}));
}

TEST(TerminalColors, DirectAndNoColour) {
  EXPECT_EQ(MapColors(0xAA5500, 0x0000AA, ColorDepth::kDirect),
            (TerminalColors{0xAA5500, 0x0000AA, false, false}));
  // Without colours both numbers are -1 and only the flags tell texts apart: dark on light sets
  // the last flag, bright text the one before it.
  EXPECT_EQ(MapColors(0x000000, 0xAAAAAA, ColorDepth::kNone),
            (TerminalColors{-1, -1, false, true}));
  EXPECT_EQ(MapColors(0xFFFFFF, 0x0000AA, ColorDepth::kNone),
            (TerminalColors{-1, -1, true, false}));
}

TEST(GlyphFallback, EveryLineDrawingCharacterHasOneInTheTerminalsSet) {
  // Code page 437 B3h..DAh are the frames; B0h..B2h and DBh the shading and the full block.
  for (int byte = 0xB0; byte <= 0xDB; ++byte) {
    SCOPED_TRACE(byte);
    // An acs of 0 means there is no substitute. Double lines share the single-line characters, so
    // '╔' gives 'l', the upper left corner.
    EXPECT_NE(FallbackFor(kCp437[static_cast<std::size_t>(byte)]).acs, 0);
  }
  EXPECT_EQ(FallbackFor(U'╔').acs, 'l');
  EXPECT_EQ(FallbackFor(U'═').acs, 'q');
  EXPECT_EQ(FallbackFor(U'║').acs, 'x');
  EXPECT_EQ(FallbackFor(U'┘').acs, 'j');
}

TEST(GlyphFallback, LettersFallBackToAsciiLookAlikes) {
  // Code page 437 80h..A5h are accented letters.
  for (int byte = 0x80; byte <= 0xA5; ++byte) {
    SCOPED_TRACE(byte);
    // A question mark is the answer for a glyph without a look-alike, as the smiley below shows,
    // so it must not appear for a letter.
    EXPECT_NE(FallbackFor(kCp437[static_cast<std::size_t>(byte)]).ascii, '?');
  }
  EXPECT_EQ(FallbackFor(U'ä').ascii, 'a');
  EXPECT_EQ(FallbackFor(U'Ü').ascii, 'U');
  EXPECT_EQ(FallbackFor(U'x').ascii, 'x');
  EXPECT_EQ(FallbackFor(U'☺').ascii, '?');
}

}  // namespace
}  // namespace platform::terminal
