/*
 * Writes to the text console of an emulated PC and reads the result back through the visible
 * screen, the cursor position and the video memory. The console belongs to the PC, which runs on a
 * headless front end, and each test gets a fresh set of them. Cursor positions count from 1 inside
 * the current window, while the fixture's row and column helpers count from 1 on the whole screen.
 * Tests that depend on the screen's contents mostly set a text mode first, as that clears it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_text.h"

namespace platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(Adapter adapter = Adapter::kVga)
      : pc(PcConfig{.adapter = adapter}, frontEnd), console(pc.Console()) {}

  // Row of the visible screen, 1-based, as UTF-8.
  std::string Row(int row) const { return ReadVisibleText(pc).lines.at(row - 1); }
  // A cell is a character byte followed by its attribute byte. Column 4 of row 1 has its attribute
  // at (0 + 4 - 1) * 2 + 1 = 7.
  std::uint8_t AttrAt(int column, int row) const {
    const TextScreenView view = pc.TextScreen();
    return view.cells[((row - 1) * view.columns + column - 1) * 2 + 1];
  }

  // The order of these members matters: they are initialised as declared, the PC takes the front
  // end, and the console reference comes from the PC.
  HeadlessFrontEnd frontEnd{std::vector<ScriptedKey>{}};
  EmulatedPc pc;
  TextConsole& console;
};

TEST_F(ConsoleTest, TextModeClearsAndSetsTheColumns) {
  console.Write("xyz");
  console.TextMode(1);
  EXPECT_EQ(console.ScreenColumns(), 40);
  EXPECT_EQ(Row(1), std::string(40, ' '));
  EXPECT_EQ(console.WhereX(), 1);
  // 40 columns: the second row starts at byte 80 of the video memory.
  console.GotoXY(1, 2);
  console.Write('Q');
  EXPECT_EQ(console.VideoMemory(kColorSegment)[80], 'Q');
  console.TextMode(9);  // not a text mode: nothing changes
  EXPECT_EQ(console.CurrentMode(), 1);
  EXPECT_EQ(Row(2)[0], 'Q');
}

TEST_F(ConsoleTest, WindowClipsWrapsAndScrollsInside) {
  console.TextMode(3);
  for (int row = 1; row <= 25; ++row) {
    console.GotoXY(1, row);
    console.Write(std::string(80, '.'));  // the last one scrolls the screen once
  }
  // Setting a window also moves the cursor to its top left cell, which is where the text below
  // starts.
  console.Window(5, 3, 8, 4);  // 4 columns, 2 rows
  console.Write("abcdefghijkl");
  // Each time the last cell of the window is written the window scrolls at once: "abcd" and
  // "efgh" are gone, "ijkl" moved up, and the cursor waits in a fresh bottom row.
  EXPECT_EQ(Row(3).substr(3, 6), ".ijkl.");
  // substr(3, 6) covers screen columns 4 to 9, the window's columns 5 to 8 with one neighbour on
  // each side, so a write or scroll that spills over sideways shows up.
  EXPECT_EQ(Row(4).substr(3, 6), ".    .");
  EXPECT_EQ(Row(2).substr(3, 6), "......");
  EXPECT_EQ(Row(5).substr(3, 6), "......");
  console.Write("m");
  EXPECT_EQ(Row(4).substr(3, 6), ".m   .");
  EXPECT_EQ(console.WhereX(), 2);
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(ConsoleTest, PositionsOutsideTheWindowAreIgnored) {
  console.Window(10, 5, 20, 10);
  console.GotoXY(3, 2);
  console.GotoXY(12, 1);  // beyond the window's width
  console.GotoXY(1, 7);   // beyond its height
  console.GotoXY(0, 1);
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
  console.Window(1, 1, 81, 25);  // wider than the screen: the window stays
  console.Window(5, 5, 4, 6);
  // An accepted window would have moved the cursor to 1, so the 3 shows that both calls were
  // refused, the second because its right edge lies left of its left edge.
  EXPECT_EQ(console.WhereX(), 3);
  console.Write('Z');
  // Window position (3, 2) with the corner at (10, 5) is screen column 12, row 6, and the string
  // index is one less than the column.
  EXPECT_EQ(Row(6)[11], 'Z');
}

TEST_F(ConsoleTest, ClearsUseTheBackgroundAndStayInTheWindow) {
  console.TextMode(3);
  console.Write(std::string(160, '#'));
  console.Window(3, 1, 6, 2);
  console.TextBackground(1);
  console.TextColor(14);
  console.GotoXY(2, 1);
  console.ClearToEndOfRow();
  // Window column 2 is screen column 4, so columns 4 to 6 are cleared. Column 3 lies before the
  // cursor and column 7 outside the window, and both keep their '#'.
  EXPECT_EQ(Row(1).substr(0, 8), "###   ##");
  // Background 1 in the high four bits and colour 14 in the low four give 0x1E; cleared cells take
  // the current attribute.
  EXPECT_EQ(AttrAt(4, 1), 0x1E);
  EXPECT_EQ(AttrAt(7, 1), 0x07);
  EXPECT_EQ(console.WhereX(), 2);
  console.ClearWindow();
  EXPECT_EQ(Row(2).substr(0, 8), "##    ##");
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
}

TEST_F(ConsoleTest, AttributeArithmetic) {
  struct Case {
    std::uint8_t before;
    bool background;
    int color;
    std::uint8_t after;
  };
  // A text colour replaces the low four bits, and its bit of 16 sets or clears bit 7: 17 on 0x71
  // gives 0xF1, then 2 gives 0x72. A background replaces only bits 4 to 6, so 3 on 0x8F gives 0xBF
  // with bit 7 kept.
  const Case cases[] = {
      {0x07, false, 14, 0x0E}, {0x70, false, 1, 0x71},  {0x71, false, 17, 0xF1},
      {0xF1, false, 2, 0x72},  {0x07, false, 31, 0x8F}, {0x8F, true, 3, 0xBF},
      {0x0F, true, 12, 0x4F},  // higher backgrounds keep their low three bits
      {0x4F, true, 0, 0x0F},
  };
  for (const Case& c : cases) {
    console.SetTextAttr(c.before);
    if (c.background) {
      console.TextBackground(c.color);
    } else {
      console.TextColor(c.color);
    }
    EXPECT_EQ(console.TextAttr(), c.after) << int(c.before) << " " << c.color;
  }
}

TEST_F(ConsoleTest, FieldWidthsAndRounding) {
  struct Case {
    double value;
    int width;
    int decimals;
    std::string text;
  };
  // Halves round away from zero, and a result of zero loses its minus sign. The width is a minimum
  // that pads on the left: 99.95 with one decimal becomes the five characters "100.0" despite a
  // width of 3.
  const Case reals[] = {
      {2.5, 4, 0, "   3"},    {-2.5, 0, 0, "-3"},         {0.5, 1, 0, "1"},
      {-0.4, 3, 0, "  0"},    {3.14159, 6, 2, "  3.14"},  {2.345, 0, 1, "2.3"},
      {99.95, 3, 1, "100.0"}, {123456.0, 3, 0, "123456"},
  };
  for (const Case& c : reals) {
    console.TextMode(3);
    console.WriteReal(c.value, c.width, c.decimals);
    // The one extra character has to be blank, which catches digits written beyond the expected
    // text.
    EXPECT_EQ(Row(1).substr(0, c.text.size() + 1), c.text + " ") << c.value;
  }
  console.TextMode(3);
  console.WriteInt(42, 5);
  console.WriteInt(-1234, 3);
  console.WriteInt(7);
  EXPECT_EQ(Row(1).substr(0, 13), "   42-12347  ");
}

TEST_F(ConsoleTest, ControlCharacters) {
  console.TextMode(3);
  // The backspace only moves the cursor, so X replaces b. The return goes to column 1, where 1
  // replaces a, and the line feed drops to row 2 in column 2. Character 7 rings the bell and
  // prints nothing.
  console.Write(Cp437("ab\bX\r1\n2\x07"));
  EXPECT_EQ(Row(1).substr(0, 3), "1X ");
  EXPECT_EQ(Row(2).substr(0, 3), " 2 ");  // line feed keeps the column
  ASSERT_EQ(pc.SpeakerTimeline().size(), 1U);
  EXPECT_TRUE(pc.SpeakerTimeline()[0].bell);
  EXPECT_EQ(frontEnd.Bells(), 1);
  console.WriteLine();
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 3);
}

TEST_F(ConsoleTest, LineEndAtTheBottomScrolls) {
  console.TextMode(3);
  console.GotoXY(1, 25);
  console.Write("last");
  console.WriteLine();
  EXPECT_EQ(Row(24).substr(0, 4), "last");
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(console.WhereY(), 25);
}

TEST_F(ConsoleTest, CursorShapeAndRetraceFlag) {
  EXPECT_TRUE(pc.TextScreen().cursorVisible);
  // This shape hides the cursor, and setting an ordinary one is enough to bring it back.
  console.SetCursorShape(16, 0);
  EXPECT_FALSE(pc.TextScreen().cursorVisible);
  console.SetCursorShape(2, 10);
  EXPECT_TRUE(pc.TextScreen().cursorVisible);
  EXPECT_EQ(pc.TextScreen().cursorStart, 2);
  EXPECT_EQ(pc.TextScreen().cursorEnd, 10);
  console.SetRetraceWait(false);
  EXPECT_FALSE(console.RetraceWait());
}

TEST_F(ConsoleTest, ColourAdapterMemoryIsAtB800Only) {
  EXPECT_EQ(console.VideoMemory(kColorSegment).size(), kVideoBytes);
  // A segment that the adapter does not occupy gives an empty range rather than an error.
  EXPECT_TRUE(console.VideoMemory(kMonoSegment).empty());
  EXPECT_TRUE(console.VideoMemory(0xA000).empty());
}

// A copy into video memory shows as it was, with the bytes beyond 2000 kept but not shown.
TEST_F(ConsoleTest, VideoMemoryCopiesShowOnTheScreen) {
  console.TextMode(1);
  // The range is the live video memory: bytes stored through it appear on the screen without a
  // further call.
  auto memory = console.VideoMemory(kColorSegment);
  memory[0] = 0x84;  // ä in code page 437
  memory[1] = 0x1F;
  memory[2000] = 'H';
  // The row is UTF-8, in which ä takes two bytes, so three bytes hold ä and one blank.
  EXPECT_EQ(Row(1).substr(0, 3), "ä ");
  // Attributes read as two hex digits per cell: 1F was stored in the first, and the second still
  // has 07.
  EXPECT_EQ(ReadVisibleText(pc).attributes[0].substr(0, 4), "1F07");
  // 40 columns * 25 rows * 2 bytes are visible, so byte 2000 is the first one off the screen.
  EXPECT_EQ(pc.TextScreen().cells.size(), 2000U);
  EXPECT_EQ(console.VideoMemory(kColorSegment)[2000], 'H');
}

class MonochromeConsoleTest : public ConsoleTest {
 protected:
  MonochromeConsoleTest() : ConsoleTest(Adapter::kHerc) {}
};

TEST_F(MonochromeConsoleTest, HasNoFortyColumnsAndLivesAtB000) {
  console.TextMode(1);
  // The mode asked for is still reported although the screen keeps its 80 columns, so the column
  // count cannot be derived from the mode.
  EXPECT_EQ(console.CurrentMode(), 1);
  EXPECT_EQ(console.ScreenColumns(), 80);
  EXPECT_TRUE(console.VideoMemory(kColorSegment).empty());
  ASSERT_EQ(console.VideoMemory(kMonoSegment).size(), kVideoBytes);
  console.Window(21, 1, 60, 25);
  console.Write('M');
  // The window starts in column 21, and (21 - 1) * 2 = 40.
  EXPECT_EQ(console.VideoMemory(kMonoSegment)[40], 'M');
  EXPECT_TRUE(pc.TextScreen().monochrome);
}

}  // namespace
}  // namespace platform
