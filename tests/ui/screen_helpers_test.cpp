/*
 * Checks the drawing, colour, cursor, screen mode, text and keyboard helpers of the user interface
 * one at a time on an emulated PC. Tests of drawing start from a blank 40-column screen made by
 * FortyColumns and compare the whole screen, so a stray write anywhere fails them. Tests of
 * colours, cursor and modes run tables of cases with a new Rig for each case, because the adapter
 * is fixed when the Rig is built. Where a helper should change nothing, or should switch something
 * off, the test first sets a state that would give a wrong result away.
 */
#include "ui/screen_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/golden_screen.h"
#include "tests/ui/ui_rig.h"

namespace {

using uitest::kHighlight;
using uitest::kNormal;
using uitest::Rig;

// Entry r - 1 is screen row r; tests overwrite single entries with the text they expect.
std::vector<std::string> BlankRows(int columns) {
  return std::vector<std::string>(golden::kRows,
                                  std::string(static_cast<std::size_t>(columns), ' '));
}

// A 40-column screen in the normal colours, ready to draw on.
void FortyColumns(Rig& rig) {
  // SetTextScreen leaves the normal colours set, and ClearWindow then fills the cells with them,
  // so the order gives blank cells of attribute 0x70.
  ui::SetTextScreen(rig.ctx, 1);
  rig.pc.Console().ClearWindow();
}

TEST(DrawFrame, BandOfKindOneColoursOnlyItsEdges) {
  Rig rig;
  FortyColumns(rig);
  // After the kind come the two columns and then the two rows: columns 1 to 40, rows 6 to 17. The
  // expected texts stay blank, since a band changes attributes only.
  ui::DrawFrame(rig.ctx, 1, 1, 40, 6, 17);
  golden::ExpectedScreen expected(40, BlankRows(40), kNormal);
  expected.Paint(1, 6, 40, 6, kHighlight)
      .Paint(1, 17, 40, 17, kHighlight)
      .Paint(1, 6, 1, 17, kHighlight)
      .Paint(40, 6, 40, 17, kHighlight);
  EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells()));
  // The band's highlight must not remain the current colour for whatever is written next.
  EXPECT_EQ(rig.pc.Console().TextAttr(), kNormal);
}

TEST(DrawFrame, BandWithReversedBoundsDrawsNothing) {
  struct Case {
    std::uint8_t x1, x2, y1, y2;
  };
  // The first case has its columns reversed, the second its rows; either is enough to suppress the
  // band.
  for (const Case c : {Case{10, 5, 2, 4}, Case{2, 8, 9, 3}}) {
    Rig rig;
    FortyColumns(rig);
    ui::DrawFrame(rig.ctx, 1, c.x1, c.x2, c.y1, c.y2);
    EXPECT_TRUE(
        golden::MatchesScreen(golden::ExpectedScreen(40, BlankRows(40), kNormal), rig.Cells()))
        << int(c.x1) << "," << int(c.x2) << "," << int(c.y1) << "," << int(c.y2);
  }
}

TEST(DrawFrame, DoubleLineFrameTakesColumnsFirstAndTheCurrentColours) {
  Rig rig;
  FortyColumns(rig);
  // Changes the foreground alone: 0x70 becomes 0x74, and the frame has to take that over.
  rig.pc.Console().TextColor(4);
  ui::DrawFrame(rig.ctx, 2, 3, 8, 2, 5);
  auto rows = BlankRows(40);
  rows[1] = "  ╔════╗                                ";
  rows[2] = "  ║    ║                                ";
  rows[3] = "  ║    ║                                ";
  rows[4] = "  ╚════╝                                ";
  golden::ExpectedScreen expected(40, rows, kNormal);
  // Only the cells of the line itself change colour; the inside, columns 4 to 7 of rows 3 and 4,
  // stays normal.
  expected.Paint(3, 2, 8, 2, 0x74)
      .Paint(3, 5, 8, 5, 0x74)
      .Paint(3, 3, 3, 4, 0x74)
      .Paint(8, 3, 8, 4, 0x74);
  EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells()));
}

// Unlike the band, the double-line frame draws its corners and sides even with reversed
// bounds: the runs between the corners are then empty.
TEST(DrawFrame, DoubleLineFrameHasNoCheckOfItsBounds) {
  struct Case {
    std::uint8_t x1, x2, y1, y2;
    std::vector<std::pair<int, std::vector<std::string>>> rows;  // from row, texts
  };
  // With the columns reversed, the right-hand corners stand in column 3 and the left-hand ones in
  // column 8. With the rows reversed, the bottom edge is in row 2 and the top edge in row 5, with
  // no sides between.
  const Case cases[] = {
      {8, 3, 2, 5, {{2, {"  ╗    ╔", "  ║    ║", "  ║    ║", "  ╝    ╚"}}}},
      {3, 8, 5, 2, {{2, {"  ╚════╝"}}, {5, {"  ╔════╗"}}}},
  };
  for (const Case& c : cases) {
    Rig rig;
    FortyColumns(rig);
    ui::DrawFrame(rig.ctx, 2, c.x1, c.x2, c.y1, c.y2);
    auto rows = BlankRows(40);
    for (const auto& [from, texts] : c.rows) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        // The texts are 8 characters wide on the screen, so 32 blanks fill the row to 40.
        rows[static_cast<std::size_t>(from - 1) + i] = texts[i] + std::string(32, ' ');
      }
    }
    EXPECT_TRUE(golden::MatchesScreen(golden::ExpectedScreen(40, rows, kNormal), rig.Cells()))
        << int(c.x1) << "," << int(c.x2) << "," << int(c.y1) << "," << int(c.y2);
  }
}

TEST(DrawFrame, UnknownKindDrawsNothing) {
  Rig rig;
  FortyColumns(rig);
  // The bounds span the whole screen, so drawing of either known kind would show.
  ui::DrawFrame(rig.ctx, 3, 1, 40, 1, 25);
  EXPECT_TRUE(
      golden::MatchesScreen(golden::ExpectedScreen(40, BlankRows(40), kNormal), rig.Cells()));
}

TEST(ClearRows, ClearsFromTheLowerRowUpAndNothingWhenReversed) {
  struct Case {
    std::uint8_t from, to;
    int firstCleared, lastCleared;  // 0: none
  };
  // From 20 to 25 clears six rows, from 25 to 20 none, and equal bounds clear that one row.
  for (const Case c : {Case{20, 25, 20, 25}, Case{25, 20, 0, 0}, Case{7, 7, 7, 7}}) {
    Rig rig;
    FortyColumns(rig);
    // 39 letters a row: a write into the last cell of the screen would scroll it.
    auto rows = std::vector<std::string>(golden::kRows, std::string(39, 'x') + ' ');
    for (int r = 1; r <= golden::kRows; ++r) ui::WriteAt(rig.ctx, 1, r, std::string(39, 'x'));
    ui::ClearRows(rig.ctx, c.from, c.to);
    for (int r = c.firstCleared; c.firstCleared > 0 && r <= c.lastCleared; ++r) {
      rows[static_cast<std::size_t>(r - 1)] = std::string(40, ' ');
    }
    EXPECT_TRUE(golden::MatchesScreen(golden::ExpectedScreen(40, rows, kNormal), rig.Cells()))
        << int(c.from) << " to " << int(c.to);
    if (c.firstCleared > 0) {
      EXPECT_EQ(rig.pc.Console().WhereX(), 1);
      // The cursor ends in the upper row, which shows that the rows are cleared from the bottom
      // up.
      EXPECT_EQ(rig.pc.Console().WhereY(), c.from);
    }
  }
}

TEST(ColorPairs, EachPairByDisplay) {
  struct Case {
    platform::Adapter adapter;
    bool monochromeMonitor;
    std::uint8_t pair;
    std::uint8_t attr;  // from kBefore
  };
  // Light green on magenta: no pair has these colours.
  constexpr std::uint8_t kBefore = 0x5A;
  using platform::Adapter;
  // On a colour display an unknown pair, such as 0 or 5, leaves the attribute alone. On a
  // monochrome display the number makes no difference: even pair 5 sets the single monochrome
  // attribute.
  const Case cases[] = {
      {Adapter::kVga, false, 1, 0x43},     {Adapter::kVga, false, 2, 0x2F},
      {Adapter::kVga, false, 3, 0x34},     {Adapter::kVga, false, 14, 0x1E},
      {Adapter::kVga, false, 5, kBefore},  {Adapter::kVga, false, 0, kBefore},
      {Adapter::kVga, true, 2, 0x07},      {Adapter::kVga, true, 5, 0x07},
      {Adapter::kHerc, false, 2, 0x0F},    {Adapter::kHerc, false, 14, 0x0F},
      {Adapter::kEgaMono, false, 3, 0x07},
  };
  for (const Case& c : cases) {
    Rig rig("", c.adapter);
    rig.ctx.display.monochromeMonitor = c.monochromeMonitor;
    // The Rig has already applied a scheme, but before the monitor flag was changed, so it is
    // applied again.
    charts::ApplyColorScheme(rig.ctx);
    rig.pc.Console().SetTextAttr(kBefore);
    ui::SetColorPair(rig.ctx, c.pair);
    EXPECT_EQ(rig.pc.Console().TextAttr(), c.attr)
        << "adapter " << static_cast<int>(c.adapter) << " mono " << c.monochromeMonitor << " pair "
        << int(c.pair);
  }
}

TEST(SetBlink, FlipsTheBlinkBitAndIgnoresOtherCharacters) {
  Rig rig;
  auto& console = rig.pc.Console();
  ui::NormalColors(rig.ctx);
  // Both + and - flip the bit instead of setting or clearing it: a second + takes the blinking
  // away, and a first - turns it on.
  ui::SetBlink(rig.ctx, '+');
  EXPECT_EQ(console.TextAttr(), kNormal | 0x80);
  ui::SetBlink(rig.ctx, '+');
  EXPECT_EQ(console.TextAttr(), kNormal);
  ui::SetBlink(rig.ctx, '*');
  EXPECT_EQ(console.TextAttr(), kNormal);
  ui::SetBlink(rig.ctx, '-');
  EXPECT_EQ(console.TextAttr(), kNormal | 0x80);
  ui::SetBlink(rig.ctx, '-');
  EXPECT_EQ(console.TextAttr(), kNormal);
}

TEST(ShowCursor, ShapeByTheAdapterFoundAtStartUp) {
  struct Case {
    int detectedDriver;
    int mode;
    int start, end;
  };
  const Case cases[] = {{3, 1, 2, 10}, {4, 1, 2, 10}, {5, 1, 2, 10}, {7, 1, 2, 10}, {9, 1, 2, 10},
                        {1, 1, 1, 8},  {2, 1, 1, 8},  {9, 0, 16, 0}, {1, 0, 16, 0}};
  for (const Case& c : cases) {
    Rig rig;
    rig.ctx.display.graphDriver = platform::graphics_driver::kCga;  // not the one that counts
    rig.ctx.display.detectedDriver = c.detectedDriver;
    ui::ShowCursor(rig.ctx, c.mode);
    const auto view = rig.pc.TextScreen();
    EXPECT_EQ(view.cursorStart, c.start) << c.detectedDriver << " mode " << c.mode;
    EXPECT_EQ(view.cursorEnd, c.end) << c.detectedDriver << " mode " << c.mode;
  }
}

TEST(SetTextScreen, ModeRetraceAndCursorByAdapter) {
  struct Case {
    platform::Adapter adapter;
    int mode;
    int expectedMode;
    int expectedColumns;
    bool retraceWait;
  };
  using platform::Adapter;
  // Hercules keeps its 80 real columns when 40 are asked for, because the narrow screen is only
  // emulated there.
  const Case cases[] = {
      {Adapter::kVga, 1, 1, 40, false},  {Adapter::kVga, 3, 3, 80, false},
      {Adapter::kCga, 1, 1, 40, true},   {Adapter::kMcga, 0, 0, 40, true},
      {Adapter::kVga, 7, 2, 80, false},  // an unknown mode leaves the mode
      {Adapter::kHerc, 1, 1, 80, false},
  };
  for (const Case& c : cases) {
    Rig rig("", c.adapter);
    // From 80 x 25 black and white, which no case asks for.
    rig.pc.Console().TextMode(2);
    // Starts as true, so that the cases expecting false show that the helper switched the waiting
    // off.
    rig.pc.Console().SetRetraceWait(true);
    // Gives the cursor a visible shape first; the 16 checked below must then come from
    // SetTextScreen.
    ui::ShowCursor(rig.ctx, 1);
    ui::SetTextScreen(rig.ctx, c.mode);
    const auto& console = rig.pc.Console();
    EXPECT_EQ(console.CurrentMode(), c.expectedMode) << "mode " << c.mode;
    EXPECT_EQ(console.ScreenColumns(), c.expectedColumns) << "mode " << c.mode;
    EXPECT_EQ(console.RetraceWait(), c.retraceWait) << "mode " << c.mode;
    EXPECT_EQ(console.TextAttr(), kNormal);
    EXPECT_EQ(rig.pc.TextScreen().cursorStart, 16);
  }
}

TEST(SetTextScreen, MonochromeAdaptersEmulateFortyColumnsInTheMiddle) {
  struct Case {
    platform::Adapter adapter;
    int mode;
    std::uint8_t window;  // colWhite on colBlack
  };
  using platform::Adapter;
  for (const Case c : {Case{Adapter::kHerc, 1, 0x0F}, Case{Adapter::kEgaMono, 0, 0x07}}) {
    Rig rig("", c.adapter);
    ui::SetTextScreen(rig.ctx, c.mode);
    rig.pc.Console().Write('A');
    auto rows = BlankRows(80);
    // The first column of the emulated screen is screen column 21, which is index 20.
    rows[0][20] = 'A';
    // Lit surround, dark window of 42 columns, and the write in the normal colours.
    golden::ExpectedScreen expected(80, rows, 0x70);
    // The window of columns 20 to 61 is painted first, because the written cell at column 21 lies
    // inside it.
    expected.Paint(20, 1, 61, 25, c.window).Paint(21, 1, 0x70);
    EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells())) << c.mode;
    // Writing an empty text only moves the cursor. Column 40 of the window is screen column 60,
    // and the view counts from 0, hence 59.
    ui::WriteAt(rig.ctx, 40, 25, "");
    EXPECT_EQ(rig.pc.Console().WhereX(), 40);
    EXPECT_EQ(rig.pc.TextScreen().cursorColumn, 59);
  }
}

TEST(TextScreenStore, RestoreGivesBackTheSavedImageInFortyColumns) {
  for (const auto adapter :
       {platform::Adapter::kVga, platform::Adapter::kHerc, platform::Adapter::kEgaMono}) {
    Rig rig("", adapter);
    auto& console = rig.pc.Console();
    console.TextMode(3);
    for (int r = 1; r <= golden::kRows; ++r) {
      // Every row gets its own letter, B to Z, and a colour that changes from row to row, so a
      // shifted or swapped row cannot pass.
      console.TextColor(r % 16);
      ui::WriteAt(rig.ctx, 1, r, std::string(79, static_cast<char>('A' + r)));
    }
    // Text memory lies in a different segment on the monochrome adapters, and saving has to read
    // the right one.
    const auto segment =
        adapter == platform::Adapter::kVga ? platform::kColorSegment : platform::kMonoSegment;
    const auto video = console.VideoMemory(segment);
    // The span shows the live video memory, so a copy is needed to compare with after the restore.
    const std::vector<std::uint8_t> before(video.begin(), video.end());
    ui::SaveTextScreen(rig.ctx, 1);
    console.TextMode(3);
    ui::RestoreTextScreen(rig.ctx, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), video.begin()));
    // The image was saved in mode 3, yet restoring always sets 40 columns: the bytes come back
    // unchanged, not the width they were drawn for.
    EXPECT_EQ(console.CurrentMode(), 1);
    EXPECT_EQ(console.TextAttr(), 0x70);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.ctx.screenStore[1].begin()));
  }
}

TEST(TextScreenStore, SlotsAreKeptApart) {
  Rig rig;
  auto& console = rig.pc.Console();
  ui::WriteAt(rig.ctx, 1, 1, "zero");
  ui::SaveTextScreen(rig.ctx, 0);
  // The blank at the end covers the last letter of the longer word.
  ui::WriteAt(rig.ctx, 1, 1, "one ");
  ui::SaveTextScreen(rig.ctx, 1);
  // Slot 0 is read back after slot 1 was filled, and slot 1 after slot 0 was restored, so neither
  // step may touch the other slot.
  ui::RestoreTextScreen(rig.ctx, 0);
  EXPECT_EQ(rig.Row(1).substr(0, 4), "zero");
  ui::RestoreTextScreen(rig.ctx, 1);
  EXPECT_EQ(rig.Row(1).substr(0, 4), "one ");
  EXPECT_EQ(console.ScreenColumns(), 40);
}

TEST(WriteRuns, CountsBelowOneWriteNothing) {
  Rig rig;
  FortyColumns(rig);
  auto& console = rig.pc.Console();
  console.GotoXY(5, 3);
  // A negative count must act like 0, leaving the cursor in column 5.
  ui::WriteSpaces(rig.ctx, -3);
  ui::WriteRepeated(rig.ctx, 0, 'x');
  EXPECT_EQ(console.WhereX(), 5);
  // B1 is the code page 437 character that the row read back shows as ▒.
  ui::WriteRepeated(rig.ctx, 3, '\xB1');
  ui::WriteSpaces(rig.ctx, 2);
  ui::WriteRepeated(rig.ctx, 1, 'y');
  // From column 5 on: three shades, two blanks, and the y in column 10, with 30 blanks left to
  // column 40.
  EXPECT_EQ(rig.Row(3), "    ▒▒▒  y" + std::string(30, ' '));
}

TEST(StringRuns, BlanksStopAtEightyAndRepeatedAtTheCount) {
  EXPECT_EQ(ui::Blanks(0), "");
  EXPECT_EQ(ui::Blanks(79), std::string(79, ' '));
  // 100 is cut to 80, while Repeated gives all 255 characters asked for.
  EXPECT_EQ(ui::Blanks(100), std::string(80, ' '));
  EXPECT_EQ(ui::Repeated('-', 0), "");
  EXPECT_EQ(ui::Repeated('-', 255), std::string(255, '-'));
}

TEST(FlushKeyboard, DropsEveryWaitingKeyWithBothCodesOfAnExtendedKey) {
  // The q comes from the key script and not from the keyboard buffer, so it has to survive the
  // flush.
  Rig rig("q");
  rig.pc.PushKey({'a', 30});
  // An extended key is read as two codes, 0 and then 75. A flush that took one code per key would
  // leave the 75 behind.
  rig.pc.PushKey({0, 75});
  rig.pc.PushKey({'b', 48});
  ui::FlushKeyboard(rig.ctx);
  EXPECT_TRUE(rig.pc.KeyBufferEmpty());
  EXPECT_EQ(rig.pc.Keys().ReadKey(), 'q');
}

}  // namespace
