/*
 * Follows a PC text screen on its way to the terminal: TextCell turns a character and attribute
 * byte into a glyph with colours, ComposeTextFrame centres the screen in the window, and
 * ChangedCells lists the cells that differ from the previous frame. TextCursor uses the same
 * centring, so cursor and text stay aligned. The remaining tests cover the speaker text placed
 * outside the screen area and the message for a window that is too small.
 */
#include "platform/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kYellow = 0xFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

TEST(TextCell, CharactersAndColoursOfThePc) {
  struct Case {
    const char* what;
    std::uint8_t character;
    // In colour the low four bits are the foreground, bits 4 to 6 the background and bit 7
    // blinking: 0x1E is colour 14, yellow, on colour 1, blue, and 0x9E is the same pair blinking.
    std::uint8_t attribute;
    bool monochrome;
    bool blinkShown;
    Cell expected;
  };
  // In the off phase the glyph becomes a blank with the foreground set to the background, so the
  // cell keeps its background but shows no text. In monochrome the attribute selects a style
  // instead of colours: 0x4E has the intensity bit and so is white on black, and only 0x70 is
  // expected to reverse.
  const std::vector<Case> cases = {
      {"double frame corner", 0xC9, 0x1E, false, true, {U'╔', kYellow, kBlue}},
      {"umlaut, light grey background", 0x84, 0x70, false, true, {U'ä', kBlack, kLightGrey}},
      {"Phi", 0xE8, 0x07, false, true, {U'Φ', kLightGrey, kBlack}},
      {"shading, white", 0xB1, 0x0F, false, true, {U'▒', kWhite, kBlack}},
      {"byte 0 is a blank", 0x00, 0x07, false, true, {U' ', kLightGrey, kBlack}},
      {"control byte shows its glyph", 0x10, 0x07, false, true, {U'►', kLightGrey, kBlack}},
      {"blinking, on phase", 'A', 0x9E, false, true, {U'A', kYellow, kBlue}},
      {"blinking, off phase", 'A', 0x9E, false, false, {U' ', kBlue, kBlue}},
      {"bit 7 blinks, not a bright background", 'A', 0xF0, false, true, {U'A', kBlack, kLightGrey}},
      {"steady text ignores the phase", 'A', 0x1E, false, false, {U'A', kYellow, kBlue}},
      {"MDA normal", 'A', 0x07, true, true, {U'A', kLightGrey, kBlack}},
      {"MDA intense", 'A', 0x0F, true, true, {U'A', kWhite, kBlack}},
      {"MDA underline", 'A', 0x01, true, true, {U'A', kLightGrey, kBlack, true}},
      {"MDA reverse", 'A', 0x70, true, true, {U'A', kBlack, kLightGrey}},
      {"MDA invisible: nothing to copy either", 'A', 0x00, true, true, {U' ', kBlack, kBlack}},
      {"MDA colour bits are not colours", 'A', 0x4E, true, true, {U'A', kWhite, kBlack}},
      {"MDA blinking underline, off phase", 'A', 0x81, true, false, {U' ', kBlack, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Cell got = TextCell(c.character, c.attribute, c.monochrome, c.blinkShown);
    // The fields are compared one by one so that a failure names the field that differs.
    EXPECT_EQ(got.glyph, c.expected.glyph);
    EXPECT_EQ(got.foreground, c.expected.foreground);
    EXPECT_EQ(got.background, c.expected.background);
    EXPECT_EQ(got.underline, c.expected.underline);
  }
}

// A text screen of the given width in video memory layout, blank in light grey on black.
struct TextScreen {
  // Each cell takes two bytes, the character first and its attribute after it, row by row without
  // gaps.
  explicit TextScreen(int columnCount) : columns(columnCount), bytes(columnCount * kTextRows * 2) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
  }
  // In an 80-column screen, column 5 of row 3 is cell 245 and so occupies bytes 490 and 491.
  // Column and row must lie inside the screen, since an overlarge column would land in the next
  // row.
  void Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    bytes[static_cast<std::size_t>((row * columns + column) * 2)] = character;
    bytes[static_cast<std::size_t>((row * columns + column) * 2 + 1)] = attribute;
  }
  TextScreenView View() const {
    TextScreenView view;
    view.columns = columns;
    view.cells = bytes;
    return view;
  }
  int columns;
  std::vector<std::uint8_t> bytes;
};

TEST(TextFrame, TheScreenIsCentredInTheWindow) {
  struct Case {
    int screenColumns;
    int windowColumns;
    int windowRows;
    int left;
    int top;
  };
  // The margin is half the spare space, rounded down: 40 columns in 100 leave 60, so left is 30,
  // and 25 rows in 30 leave 5, so top is 2. A single spare column or row stays on the right or at
  // the bottom, as the 41 x 26 case shows.
  for (const Case& c : std::vector<Case>{
           {40, 100, 30, 30, 2}, {80, 100, 30, 10, 2}, {80, 80, 25, 0, 0}, {40, 41, 26, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.screenColumns) + " in " + std::to_string(c.windowColumns) + "x" +
                 std::to_string(c.windowRows));
    TextScreen screen(c.screenColumns);
    screen.Put(0, 0, 0xC9, 0x1E);
    // Marking the opposite corner as well catches a screen that starts in the right place but is
    // cut off or has the wrong row length.
    screen.Put(c.screenColumns - 1, kTextRows - 1, 0xBC, 0x1E);
    const Frame frame = ComposeTextFrame(screen.View(), c.windowColumns, c.windowRows, true);
    // The size is asserted first because the lookups below rely on it.
    ASSERT_EQ(frame.columns, c.windowColumns);
    ASSERT_EQ(frame.rows, c.windowRows);
    EXPECT_EQ(frame.At(c.left, c.top).glyph, U'╔');
    EXPECT_EQ(frame.At(c.left + c.screenColumns - 1, c.top + kTextRows - 1).glyph, U'╝');
    // Without a left margin, the column before the screen would be -1.
    if (c.left > 0) {
      EXPECT_EQ(frame.At(c.left - 1, c.top), Cell{});
    }
  }
}

TEST(TextFrame, TheWindowMustHoldTheWholeScreen) {
  const TextScreen wide(80);
  const TextScreen narrow(40);
  EXPECT_TRUE(TextScreenFits(wide.View(), 80, 25));
  // Room to spare in one direction doesn't make up for a lack in the other: 79 columns fail with
  // 40 rows, and 24 rows fail with 200 columns.
  EXPECT_FALSE(TextScreenFits(wide.View(), 79, 40));
  EXPECT_FALSE(TextScreenFits(wide.View(), 200, 24));
  EXPECT_TRUE(TextScreenFits(narrow.View(), 40, 25));
}

TEST(SpeakerIndicator, StandsOutsideTheScreenWhereThereIsRoom) {
  struct Case {
    const char* what;
    int columns;
    int rows;
    ScreenArea screen;
    std::u32string text;
    bool placed;
    int column;  // of the first character
    int row;
    std::u32string shown;
  };
  // A row below the screen is preferred, starting at the screen's left edge. Otherwise the text
  // goes beside the screen's bottom row after one free column: a screen from 20 with 40 columns
  // ends before 60, so the text starts at 61. With 84 columns and a screen ending before 82, it
  // starts at 83 and only the note fits.
  const std::vector<Case> cases = {
      {"below the main screen", 100, 30, {30, 2, 40, 25}, U"♪ Sirene", true, 30, 27, U"♪ Sirene"},
      {"below the chart", 100, 30, {10, 2, 80, 25}, U"♪ Ton", true, 10, 27, U"♪ Ton"},
      {"on the one row to spare", 80, 26, {0, 0, 80, 25}, U"♪ Piep", true, 0, 25, U"♪ Piep"},
      {"beside the screen without a row to spare",
       80,
       25,
       {20, 0, 40, 25},
       U"♪ Sirene",
       true,
       61,
       24,
       U"♪ Sirene"},
      {"cut to the room beside", 84, 25, {2, 0, 80, 25}, U"♪ Sirene", true, 83, 24, U"♪"},
      {"no room", 80, 25, {0, 0, 80, 25}, U"♪ Sirene", false, 0, 0, U""},
      {"nothing to show", 100, 30, {30, 2, 40, 25}, U"", false, 0, 0, U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame frame(c.columns, c.rows);
    for (int row = 0; row < c.screen.rows; ++row) {
      for (int column = 0; column < c.screen.columns; ++column) {
        // Filling the screen area makes any write into it show up as a changed cell.
        frame.At(c.screen.column + column, c.screen.row + row).glyph = U'#';
      }
    }
    const Frame before = frame;
    EXPECT_EQ(PutSpeakerIndicator(frame, c.screen, c.text), c.placed);
    std::vector<std::size_t> changed = ChangedCells(before, frame);
    // The count covers the blank inside the text too, so that cell must also take on the
    // indicator's colours. In the cases without placement it proves that the frame was left
    // untouched.
    ASSERT_EQ(changed.size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const Cell& cell = frame.At(c.column + static_cast<int>(i), c.row);
      EXPECT_EQ(cell.glyph, c.shown[i]);
      EXPECT_EQ(cell.foreground, kYellow);
      EXPECT_EQ(cell.background, kBlack);
    }
  }
}

TEST(TextFrame, CursorPlacesAndShapes) {
  struct Case {
    const char* what;
    bool visible;
    int start;
    int end;
    CursorShape shape;
  };
  // The start line decides the shape when the cursor is shown: starting near the top of the cell,
  // at 1 or 2, gives a block, and starting low, at 6 or 11, an underline. A start beyond the end,
  // as in 16/0, hides it, and so does bit 5 of the start even if visible is set.
  const std::vector<Case> cases = {
      {"switched off", false, 2, 10, CursorShape::kHidden},
      {"shape 16/0 hides it", true, 16, 0, CursorShape::kHidden},
      {"start line bit 5 hides it", true, 0x20, 7, CursorShape::kHidden},
      {"EGA block 2..10", true, 2, 10, CursorShape::kBlock},
      {"CGA block 1..8", true, 1, 8, CursorShape::kBlock},
      {"CGA underline 6..7", true, 6, 7, CursorShape::kUnderline},
      {"EGA underline 11..12", true, 11, 12, CursorShape::kUnderline},
  };
  TextScreen screen(40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreenView view = screen.View();
    view.cursorVisible = c.visible;
    view.cursorStart = c.start;
    view.cursorEnd = c.end;
    view.cursorColumn = 23;
    view.cursorRow = 9;
    const Cursor cursor = TextCursor(view, 100, 30);
    EXPECT_EQ(cursor.shape, c.shape);
    // A hidden cursor has no position worth checking. A visible one is moved by the same margins
    // as the text, 30 columns and 2 rows for 40 columns in a 100 x 30 window.
    if (c.shape != CursorShape::kHidden) {
      EXPECT_EQ(cursor.column, 30 + 23);
      EXPECT_EQ(cursor.row, 2 + 9);
    }
  }
}

std::u32string RowText(const Frame& frame, int row) {
  std::u32string text;
  for (int x = 0; x < frame.columns; ++x) text.push_back(frame.At(x, row).glyph);
  return text;
}

// Searches one row at a time, so a text that wraps onto the next row is not found as a whole and
// must be looked for in pieces.
bool FrameContains(const Frame& frame, const std::u32string& text) {
  for (int row = 0; row < frame.rows; ++row) {
    if (RowText(frame, row).find(text) != std::u32string::npos) return true;
  }
  return false;
}

TEST(TooSmallFrame, SaysHowLargeTheWindowIsAndMustBe) {
  const Frame frame = ComposeTooSmallFrame(70, 20, 80, 25, true);
  EXPECT_TRUE(FrameContains(frame, U"Das Fenster ist zu klein: 70 × 20 Zeichen."));
  EXPECT_TRUE(FrameContains(frame, U"Bitte auf mindestens 80 × 25 vergrößern."));
  EXPECT_TRUE(FrameContains(frame, U"Strg+C oder q beendet das Programm."));
  // The last argument says whether characters beyond ASCII may be used; without them '×' becomes
  // 'x', 'ö' becomes "oe" and 'ß' becomes "ss".
  const Frame ascii = ComposeTooSmallFrame(70, 20, 80, 25, false);
  EXPECT_TRUE(FrameContains(ascii, U"mindestens 80 x 25 vergroessern."));
  // A very narrow window still shows the whole text, wrapped.
  const Frame narrow = ComposeTooSmallFrame(20, 10, 40, 25, true);
  // Wrapping cuts at exactly the window's 20 columns, even inside a word, so "klein" is split
  // after its k.
  EXPECT_TRUE(FrameContains(narrow, U"Das Fenster ist zu k"));
  EXPECT_TRUE(FrameContains(narrow, U"lein: 20 × 10 Zeiche"));
}

TEST(ChangedCells, OnlyCellsThatDifferAreWritten) {
  TextScreen screen(80);
  const Frame before = ComposeTextFrame(screen.View(), 80, 25, true);
  EXPECT_TRUE(ChangedCells(before, before).empty());
  screen.Put(5, 3, 'Z', 0x07);
  screen.Put(6, 3, ' ', 0x17);  // same character, new background
  const Frame after = ComposeTextFrame(screen.View(), 80, 25, true);
  // Indices count cells row by row, so columns 5 and 6 of row 3 are 245 and 246. The second cell
  // still holds a blank and is listed for its background alone.
  EXPECT_EQ(ChangedCells(before, after), (std::vector<std::size_t>{3 * 80 + 5, 3 * 80 + 6}));
  // Against an empty frame every cell counts as changed, which makes a first drawing write the
  // whole window.
  EXPECT_EQ(ChangedCells(Frame(), after).size(), after.cells.size());
}

}  // namespace
}  // namespace platform::terminal
