/*
 * Builds small screens in memory, has the drawing functions turn them into an RgbImage, and
 * compares the pixels with hand-written expectations. The text tests put characters and attributes
 * into a TextScreen, adjust its view for cursor or monochrome, and draw it; the cell helpers then
 * read the image back, taking a cell as 8 pixels wide and 16 high. The graphics and label tests
 * call their drawing functions directly. The tests of fitting and label placement draw nothing and
 * check only the arithmetic of rectangles. Each test builds its own state, so their order does not
 * matter.
 */
#include "platform/picture/screen_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/picture/font8x16.h"

namespace platform::window {
namespace {

// Colours are 0xRRGGBB. In an attribute byte the low four bits choose the foreground and bits 4 to
// 6 the background: 0x1E is colour 14, yellow, on colour 1, blue.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kBrown = 0xAA5500;
constexpr std::uint32_t kGrey = 0xAAAAAA;
constexpr std::uint32_t kLightBlue = 0x5555FF;
constexpr std::uint32_t kYellow = 0xFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A text screen of blanks in light grey on black, the cursor hidden.
class TextScreen {
 public:
  // Two bytes a cell, the character and then its attribute, in 25 rows: 80 columns take 4000
  // bytes.
  explicit TextScreen(int columns = 80) : cells_(static_cast<std::size_t>(columns) * 25 * 2) {
    view_.columns = columns;
    for (std::size_t i = 0; i < cells_.size(); i += 2) {
      cells_[i] = ' ';
      cells_[i + 1] = 0x07;
    }
    // Put changes cells_ alone while Draw passes view_, so the tests rely on the view referring to
    // this storage. The vector must therefore keep its size from here on.
    view_.cells = cells_;
    view_.cursorVisible = false;
  }

  void Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    // Cells lie row by row: column 3 of row 2 at 80 columns starts at (2 * 80 + 3) * 2 = 326.
    // Nothing is checked here, and a column past the end would land in the next row, so callers
    // must stay within the screen.
    const std::size_t at = (static_cast<std::size_t>(row) * view_.columns + column) * 2;
    cells_[at] = character;
    cells_[at + 1] = attribute;
  }

  TextScreenView& View() { return view_; }

  // Each call draws into a new image, so one screen can be drawn in several blink phases and the
  // results compared. Changes made through View() count from the next call.
  RgbImage Draw(BlinkPhase phase = {}) const {
    RgbImage image;
    DrawTextScreen(view_, phase, image);
    return image;
  }

 private:
  std::vector<std::uint8_t> cells_;
  TextScreenView view_;
};

// The 8 x 16 pixels of one cell, each as the letter its colour has in the legend.
std::vector<std::string> CellArt(const RgbImage& image, int column, int row,
                                 const std::map<std::uint32_t, char>& legend) {
  std::vector<std::string> art;
  for (int y = 0; y < 16; ++y) {
    std::string line;
    for (int x = 0; x < 8; ++x) {
      // A colour missing from the legend becomes '?', so a wrong colour shows at its place in the
      // printed art instead of passing for a known one.
      const auto found = legend.find(image.At(column * 8 + x, row * 16 + y));
      line.push_back(found == legend.end() ? '?' : found->second);
    }
    art.push_back(line);
  }
  return art;
}

// Every pixel of a cell is the foreground where lit(x, y) holds and the background elsewhere.
void ExpectCell(const RgbImage& image, int column, int row, std::uint32_t foreground,
                std::uint32_t background, const std::function<bool(int, int)>& lit) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // ASSERT leaves this function at the first wrong pixel, which spares up to 127 further
      // messages for the cell. It does not end the calling test, which goes on with its next
      // statement.
      ASSERT_EQ(image.At(column * 8 + x, row * 16 + y), lit(x, y) ? foreground : background)
          << "pixel " << x << ", " << y;
    }
  }
}

// The scan lines of a cell, counted from 0 at its top, on which all eight pixels have the colour.
// A line lit only in part, as in most letters, is left out, so this finds cursors and unbroken
// horizontal strokes.
std::vector<int> LitLines(const RgbImage& image, int column, int row, std::uint32_t color) {
  std::vector<int> lines;
  for (int y = 0; y < 16; ++y) {
    bool lit = true;
    for (int x = 0; x < 8; ++x) lit = lit && image.At(column * 8 + x, row * 16 + y) == color;
    if (lit) lines.push_back(y);
  }
  return lines;
}

// Both ends are included: Range(2, 10) has nine lines. It matches the cursor registers' way of
// naming the last line rather than the one after it.
std::vector<int> Range(int first, int last) {
  std::vector<int> lines;
  for (int y = first; y <= last; ++y) lines.push_back(y);
  return lines;
}

TEST(ScreenPicture, GlyphInTheVgaFontWithItsColours) {
  TextScreen screen;
  screen.Put(3, 2, 0x84, 0x1E);  // ä, yellow on blue
  const RgbImage image = screen.Draw();
  // 80 columns of 8 pixels and 25 rows of 16 lines.
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  const std::vector<std::string> golden = {
      "bbbbbbbb", "bbbbbbbb", "bYYbYYbb", "bYYbYYbb", "bbbbbbbb", "bYYYYbbb",
      "bbbbYYbb", "bYYYYYbb", "YYbbYYbb", "YYbbYYbb", "YYbbYYbb", "bYYYbYYb",
      "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb",
  };
  EXPECT_EQ(CellArt(image, 3, 2, {{kYellow, 'Y'}, {kBlue, 'b'}}), golden);
  // The cell to the right must stay black in full, which shows that neither the glyph nor its blue
  // background runs over the cell's edge.
  EXPECT_EQ(CellArt(image, 4, 2, {{kBlack, '.'}}), std::vector<std::string>(16, "........"));
}

TEST(ScreenPicture, BlockCharactersFillTheirPartOfTheCell) {
  struct Case {
    const char* what;
    std::uint8_t character;
    std::function<bool(int, int)> lit;
  };
  const std::vector<Case> cases = {
      {"full block", 0xDB, [](int, int) { return true; }},
      // The console font leaves the middle line out of both halves.
      {"upper half", 0xDF, [](int, int y) { return y < 7; }},
      {"lower half", 0xDC, [](int, int y) { return y >= 8; }},
      {"left half", 0xDD, [](int x, int) { return x < 4; }},
      {"right half", 0xDE, [](int x, int) { return x >= 4; }},
      {"blank", ' ', [](int, int) { return false; }},
      {"character 0 is blank", 0x00, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    screen.Put(79, 24, c.character, 0x69);  // light blue on brown, in the last cell
    ExpectCell(screen.Draw(), 79, 24, kLightBlue, kBrown, c.lit);
  }
}

TEST(ScreenPicture, BoxLinesRunThroughTheWholeCell) {
  TextScreen screen;
  screen.Put(0, 0, 0xC4, 0x07);  // ─
  screen.Put(1, 0, 0xB3, 0x07);  // │
  const RgbImage image = screen.Draw();
  // Exactly one line may reach from edge to edge, so that neighbouring cells join into an unbroken
  // rule; which line it is stays open.
  EXPECT_EQ(LitLines(image, 0, 0, kGrey).size(), 1u);
  // Pixel 3 of the second cell must be lit from the top line to the bottom one, or vertical rules
  // would have gaps between rows.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(image.At(8 + 3, y), kGrey) << y;
}

TEST(ScreenPicture, BlinkingCellsShowOnlyTheirBackgroundInTheDarkPhase) {
  TextScreen screen;
  // Bit 7 means blinking, not a brighter background: 0x9E is 0x80 plus 0x1E, so both cells have
  // the same yellow and blue.
  screen.Put(0, 0, 0xDB, 0x9E);  // blinking yellow on blue
  screen.Put(1, 0, 0xDB, 0x1E);  // the same, steady
  const auto all = [](int, int) { return true; };
  const RgbImage lit = screen.Draw({true, true});
  ExpectCell(lit, 0, 0, kYellow, kBlue, all);
  // The first member of the phase governs blinking text, the second the cursor. Only the first
  // changes here.
  const RgbImage dark = screen.Draw({false, true});
  // Foreground and background are both given as blue, so the cell must be blue throughout,
  // whatever the pattern says.
  ExpectCell(dark, 0, 0, kBlue, kBlue, all);
  ExpectCell(dark, 1, 0, kYellow, kBlue, all);
}

TEST(ScreenPicture, CursorCoversItsScanLinesInTheCellsForeground) {
  struct Case {
    const char* what;
    int start;
    int end;
    bool visible;
    std::vector<int> lines;
  };
  const std::vector<Case> cases = {
      {"EGA and VGA input cursor", 2, 10, true, Range(2, 10)},
      {"CGA input cursor", 1, 8, true, Range(1, 8)},
      {"the BIOS underline of an 8-line cell, doubled", 6, 7, true, Range(12, 15)},
      {"a monochrome underline", 11, 12, true, Range(11, 12)},
      {"an end below the cell is cut", 14, 20, true, Range(14, 15)},
      {"hidden", 16, 0, false, {}},
      {"a start below the end hides it", 10, 2, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    // A blank lights no line of its own, so each yellow line found below comes from the cursor.
    // The yellow also shows that the cursor takes the cell's foreground and not a fixed colour.
    screen.Put(5, 7, ' ', 0x1E);
    TextScreenView& view = screen.View();
    view.cursorColumn = 5;
    view.cursorRow = 7;
    view.cursorStart = c.start;
    view.cursorEnd = c.end;
    view.cursorVisible = c.visible;
    EXPECT_EQ(LitLines(screen.Draw({true, true}), 5, 7, kYellow), c.lines);
    EXPECT_EQ(LitLines(screen.Draw({true, false}), 5, 7, kYellow), std::vector<int>{});
    // The cell's attribute has no blink bit, so only the cursor can make this screen blink; one
    // that covers no line must not.
    EXPECT_EQ(TextScreenBlinks(view), !c.lines.empty());
  }
}

TEST(ScreenPicture, CursorOffTheScreenIsNotDrawn) {
  TextScreen screen(40);
  TextScreenView& view = screen.View();
  view.cursorVisible = true;
  view.cursorStart = 0;
  view.cursorEnd = 15;
  // Column 40 is the first one past the edge. Counted through the cells it would be the first cell
  // of row 1, where a full cursor in grey would break the all-black check below.
  view.cursorColumn = 40;
  view.cursorRow = 0;
  EXPECT_FALSE(TextScreenBlinks(view));
  const RgbImage image = screen.Draw();
  for (std::uint32_t pixel : image.pixels) ASSERT_EQ(pixel, kBlack);
}

TEST(ScreenPicture, FortyColumnsMakeAPictureHalfAsWide) {
  TextScreen screen(40);
  screen.Put(39, 24, 0xDB, 0x0F);
  const RgbImage image = screen.Draw();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 400);
  ExpectCell(image, 39, 24, kWhite, kBlack, [](int, int) { return true; });
  // The neighbour stays black: forty columns give a narrower picture, not cells of double width.
  ExpectCell(image, 38, 24, kWhite, kBlack, [](int, int) { return false; });
}

TEST(ScreenPicture, MonochromeAdapterShowsTheAttributesOfTheMda) {
  struct Case {
    const char* what;
    std::uint8_t attribute;
    std::uint32_t blockColor;  // of a full block
    std::uint32_t blankColor;  // of a blank, above the underline
    bool underlined;
  };
  const std::vector<Case> cases = {
      {"normal", 0x07, kGrey, kBlack, false},
      {"intense", 0x0F, kWhite, kBlack, false},
      {"a background colour reads as black", 0x17, kGrey, kBlack, false},
      {"reverse", 0x70, kBlack, kGrey, false},
      {"invisible", 0x00, kBlack, kBlack, false},
      {"underlined", 0x01, kGrey, kBlack, true},
      {"intense underlined", 0x09, kWhite, kBlack, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    screen.View().monochrome = true;
    screen.Put(0, 0, 0xDB, c.attribute);
    screen.Put(1, 0, ' ', c.attribute);
    const RgbImage image = screen.Draw();
    EXPECT_EQ(image.At(3, 5), c.blockColor);
    EXPECT_EQ(image.At(8 + 3, 5), c.blankColor);
    EXPECT_EQ(image.At(8 + 3, 14), c.underlined ? c.blockColor : c.blankColor);
  }
}

TEST(ScreenPicture, OnlyVisibleBlinkingMakesTheScreenBlink) {
  struct Case {
    const char* what;
    std::uint8_t character;
    std::uint8_t attribute;
    bool blinks;
  };
  // The fixture hides the cursor, so the answer depends on the text alone. A blinking blank looks
  // the same in both phases, as it has no foreground pixel to lose.
  const std::vector<Case> cases = {
      {"steady text", 'A', 0x1E, false},
      {"blinking text", 'A', 0x9E, true},
      {"a blinking blank looks steady", ' ', 0x9E, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    screen.Put(10, 10, c.character, c.attribute);
    EXPECT_EQ(TextScreenBlinks(screen.View()), c.blinks);
  }
}

TEST(ScreenPicture, GraphicsPageInItsPalette) {
  // Only the low four bits of a pixel choose the colour: 0x13 must come out as palette entry 3,
  // 0x0000AA. The six values are two rows of three.
  const std::vector<std::uint8_t> pixels = {0, 1, 15, 0x13, 2, 0};
  GraphicsView view;
  view.width = 3;
  view.height = 2;
  view.pixels = pixels;
  view.palette[0] = 0x102030;
  view.palette[1] = 0x00AA00;
  view.palette[2] = 0xAA0000;
  view.palette[3] = 0x0000AA;
  view.palette[15] = 0xE0E0E0;
  RgbImage image;
  // The image is used again with 100 pixels in it; comparing the whole vector below makes sure
  // that just the six new ones are left.
  image.pixels.assign(100, 0x123456);  // a larger picture before
  DrawGraphicsScreen(view, image);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x102030, 0x00AA00, 0xE0E0E0, 0x0000AA,
                                                      0xAA0000, 0x102030}));
}

TEST(ScreenPicture, ScreenFillsTheLargestFourToThreeAreaCentred) {
  struct Case {
    int width;
    int height;
    PictureRect rect;
  };
  // The tighter side decides. 1000 x 600 is limited by its height: 600 * 4 / 3 = 800 wide, with
  // (1000 - 800) / 2 = 100 left over at each side. At 1281 the one spare pixel halves to 0, so the
  // picture starts at the left edge. A window without width gives the empty rectangle.
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},    {1280, 960, {0, 0, 1280, 960}},
      {1000, 600, {100, 0, 800, 600}}, {800, 1000, {0, 200, 800, 600}},
      {1281, 960, {0, 0, 1280, 960}},  {0, 480, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(FitScreen(c.width, c.height), c.rect);
  }
}

TEST(ScreenPicture, ALabelIsItsCharactersInTheTextFontOnBlack) {
  RgbImage label;
  DrawLabel(U"♪ä€", kYellow, label);
  ASSERT_EQ(label.width, 3 * kGlyphWidth);
  ASSERT_EQ(label.height, kGlyphHeight);
  // The note is code page 437's 13, ä its 132, and the euro sign, which it lacks, a '?'.
  const std::uint8_t expected[] = {13, 132, '?'};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    int lit = 0;
    for (int line = 0; line < kGlyphHeight; ++line) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The highest bit of a font byte is the leftmost pixel, hence 0x80 shifted right by x.
        const bool on = (kFont8x16[expected[i]][static_cast<std::size_t>(line)] & (0x80 >> x)) != 0;
        EXPECT_EQ(label.At(i * kGlyphWidth + x, line), on ? kYellow : 0x000000u);
        lit += on;
      }
    }
    // Without this, a glyph that is blank in the font would match a blank label and prove nothing.
    EXPECT_GT(lit, 0);
  }
}

TEST(ScreenPicture, ALabelGoesInABarBesideTheScreenNeverOverIt) {
  struct Case {
    const char* what;
    int width;
    int height;
    PictureRect screen;
    PictureRect label;  // of 64 x 16
  };
  // The bar below comes first: at 1920 x 1080 it is 1080 - 1020 = 60 high, and the label stands
  // (60 - 16) / 2 = 22 lines into it, at 1042. If that bar is lower than the label, the one at the
  // right is tried, 8 pixels from the screen and level with its bottom: x is 900 + 8, y is 600 -
  // 16. If neither has room, the result is empty.
  const std::vector<Case> cases = {
      {"full screen at 1920 x 1080: the bar below",
       1920,
       1080,
       {320, 60, 1280, 960},
       {320, 1042, 64, 16}},
      {"a wide window: right of the screen's bottom",
       1000,
       600,
       {100, 0, 800, 600},
       {908, 584, 64, 16}},
      {"a bar below that is too low", 1920, 1000, {320, 30, 1280, 960}, {1608, 974, 64, 16}},
      {"a 4:3 window has no bars", 1280, 960, {0, 0, 1280, 960}, {}},
      {"a bar beside that is too narrow", 850, 600, {25, 0, 800, 600}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureRect place = PlaceLabel(c.width, c.height, c.screen, 64, 16);
    EXPECT_EQ(place, c.label);
    // An empty rectangle means that no label is shown, so there is no position to check.
    if (place.width > 0) {
      const bool apart =
          place.y >= c.screen.y + c.screen.height || place.x >= c.screen.x + c.screen.width;
      EXPECT_TRUE(apart) << "over the screen";
      EXPECT_LE(place.x + place.width, c.width);
      EXPECT_LE(place.y + place.height, c.height);
    }
  }
}

TEST(ScreenPicture, FullScreenTakesTheLargestWholeMultipleOfTheVga) {
  struct Case {
    int width;
    int height;
    PictureRect rect;
  };
  // The factor is the smaller of width / 640 and height / 480, rounded down: 1920 x 1080 gives 3
  // and 2, so 2, and the rest is halved into the margins. Below a factor of 1 the plain fit takes
  // over: 479 * 4 / 3 is cut to 638, and (800 - 638) / 2 = 81.
  const std::vector<Case> cases = {
      {1920, 1080, {320, 60, 1280, 960}},    // 2 x, not the 1440 x 1080 that would fit
      {1920, 1440, {0, 0, 1920, 1440}},      // 3 x exactly
      {3840, 2160, {640, 120, 2560, 1920}},  // 4 x
      {1279, 1024, {319, 272, 640, 480}},    // 2 x is one pixel too wide
      {640, 480, {0, 0, 640, 480}},
      {800, 479, {81, 0, 638, 479}},  // smaller than the VGA: the plain fit
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(FitScreenWhole(c.width, c.height), c.rect);
  }
}

}  // namespace
}  // namespace platform::window
