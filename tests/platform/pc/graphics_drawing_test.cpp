// Lines, bars, 3-D bars, fill patterns, text and clipping on one page.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/pc/emulated_graphics.h"
#include "platform/pc/font8x8.h"
#include "tests/font_look_alikes.h"

namespace platform {
namespace {

using Point = std::pair<int, int>;

// A VGA in its 640 x 350 mode with 16 colours.
class Drawing : public testing::Test {
 protected:
  // InitGraph takes the driver and mode by reference, so they need variables of their own. The
  // tests start with colour 15, a solid fill, position (0, 0) and an empty page.
  Drawing() : graphics_(Adapter::kVga, [] {}) {
    int driver = graphics_driver::kVga;
    int mode = 1;
    graphics_.InitGraph(driver, mode, "");
  }

  // Every pixel of the page that is not 0 (the active page is the visible one here).
  std::set<Point> Drawn() const {
    // Turns the index of a pixel back into its place: with a width of 640, index 645 is x = 5, y =
    // 1. Pixels drawn in colour 0 look the same as untouched ones and are not in the set.
    const GraphicsView view = graphics_.VisualView();
    std::set<Point> points;
    for (std::size_t i = 0; i < view.pixels.size(); ++i) {
      if (view.pixels[i] != 0) {
        points.insert({static_cast<int>(i) % view.width, static_cast<int>(i) / view.width});
      }
    }
    return points;
  }

  // All four edges belong to the rectangle, so Rectangle(0, 10, 639, 10) has 640 points. The
  // corners must be given as left to right and top to bottom; otherwise a loop does not run and
  // the set is empty.
  std::set<Point> Rectangle(int left, int top, int right, int bottom) {
    std::set<Point> points;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) points.insert({x, y});
    }
    return points;
  }

  EmulatedGraphics graphics_;
};

TEST_F(Drawing, LineHasBothEndsOnePixelPerStepAndFollowsTheIdealLine) {
  // Most lines appear in both directions, and the list covers level, upright, diagonal, flat and
  // steep ones and a single point.
  const std::vector<std::vector<int>> lines = {
      {10, 20, 200, 20}, {200, 20, 10, 20}, {30, 5, 30, 300},     {30, 300, 30, 5},
      {0, 0, 349, 349},  {349, 0, 0, 349},  {5, 7, 300, 50},      {300, 50, 5, 7},
      {40, 10, 60, 340}, {60, 340, 40, 10}, {100, 100, 101, 300}, {7, 7, 7, 7},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " - " << l[2] << "," << l[3]);
    // Entering the mode again clears the page, so the count below holds this line alone.
    graphics_.SetGraphMode(1);
    graphics_.Line(l[0], l[1], l[2], l[3]);
    const std::set<Point> drawn = Drawn();
    const int dx = std::abs(l[2] - l[0]);
    const int dy = std::abs(l[3] - l[1]);
    // The longer axis decides the count: from (5, 7) to (300, 50) dx is 295 and dy 43, which gives
    // 296 pixels. The single point gives 0 + 1 = 1.
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    EXPECT_TRUE(drawn.count({l[0], l[1]}));
    EXPECT_TRUE(drawn.count({l[2], l[3]}));
    for (const auto& [x, y] : drawn) {
      // Distance along the minor axis from the ideal line at most half a pixel.
      if (dx >= dy && dx > 0) {
        // For the line from (5, 7) to (300, 50), x = 152 gives 7 + 43 * 147 / 295, about 28.43, so
        // y = 28 passes and 29 does not. The conditions on dx and dy keep the single point out of
        // both divisions.
        const double ideal = l[1] + static_cast<double>(l[3] - l[1]) * (x - l[0]) / (l[2] - l[0]);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else if (dy > 0) {
        const double ideal = l[0] + static_cast<double>(l[2] - l[0]) * (y - l[1]) / (l[3] - l[1]);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
  }
}

TEST_F(Drawing, LinesAreCutOffAtTheEdges) {
  graphics_.SetColor(4);
  graphics_.Line(-100, 10, 1000, 10);
  graphics_.Line(-20, -20, 400, 400);  // diagonal through (0, 0)
  graphics_.Line(700, 0, 700, 349);    // wholly outside
  // The distance between these ends does not fit in an int, so the drawing has to work in a wider
  // type and must not step through the part outside the page.
  graphics_.Line(INT_MIN, 200, INT_MAX, 200);
  std::set<Point> expected = Rectangle(0, 10, 639, 10);
  // The diagonal leaves the page at the bottom, at y = 349, long before it would reach the right
  // edge.
  for (int i = 0; i <= 349; ++i) expected.insert({i, i});
  const std::set<Point> row200 = Rectangle(0, 200, 639, 200);
  expected.insert(row200.begin(), row200.end());
  EXPECT_EQ(Drawn(), expected);
  // Both points lie on the first line but outside the page, where reading gives 0.
  EXPECT_EQ(graphics_.GetPixel(-1, 10), 0);
  EXPECT_EQ(graphics_.GetPixel(640, 10), 0);
}

TEST_F(Drawing, BarFillsItsCornersInclusiveInAnyOrderWithoutOutline) {
  const std::vector<std::vector<int>> corners = {
      {10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}, {10, 25, 30, 20}};
  for (const auto& c : corners) {
    graphics_.SetGraphMode(1);
    graphics_.SetColor(2);  // the outline colour plays no part
    // Fill colour 9 differs from the outline colour 2, so a bar drawn with an outline would show 2
    // at the corners read below.
    graphics_.SetFillStyle(kSolidFill, 9);
    graphics_.Bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(Drawn(), Rectangle(10, 20, 30, 25));
    EXPECT_EQ(graphics_.GetPixel(10, 20), 9);
    EXPECT_EQ(graphics_.GetPixel(30, 25), 9);
  }
}

TEST_F(Drawing, BarsAreCutOffAtTheEdges) {
  graphics_.Bar(-10, -5, 3, 2);
  graphics_.Bar(636, 347, 5000, 400);
  graphics_.Bar(-50, 100, -1, 120);  // wholly outside
  // Lies wholly left of the page yet spans the full height of an int, so the bar has to be cut to
  // the page before its rows are walked and without an overflow in its size.
  graphics_.Bar(INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX);
  std::set<Point> expected = Rectangle(0, 0, 3, 2);
  const std::set<Point> corner = Rectangle(636, 347, 639, 349);
  expected.insert(corner.begin(), corner.end());
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(Drawing, FillPatternIsAlignedToTheScreenAndClearsItsZeroBits) {
  const FillPattern hatch = {0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11, 0x88};
  // Colour 7 lies under the patterned bar, so a zero bit that left the pixel alone would show 7
  // and not the expected 0.
  graphics_.SetFillStyle(kSolidFill, 7);
  graphics_.Bar(0, 0, 40, 40);
  graphics_.SetFillPattern(hatch, 5);
  graphics_.Bar(3, 5, 21, 30);  // starts in the middle of a pattern cell
  for (int y = 0; y <= 40; ++y) {
    for (int x = 0; x <= 40; ++x) {
      int expected = 7;
      if (x >= 3 && x <= 21 && y >= 5 && y <= 30) {
        // The row comes from the screen's y and the bit from the screen's x, with the highest bit
        // leftmost. At (3, 5) the row is 22h and bit 4 is 0, so the pixel is 0; at (6, 5) bit 1 is
        // set, so it is 5.
        expected = (hatch[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1 ? 5 : 0;
      }
      ASSERT_EQ(graphics_.GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(Drawing, FillStylesByNumber) {
  graphics_.SetFillStyle(kSolidFill, 3);
  graphics_.Bar(0, 0, 15, 7);
  graphics_.SetFillStyle(0, 3);  // empty: the background colour, whatever the colour
  graphics_.Bar(0, 0, 7, 7);
  // The empty style writes 0 over the left half of the bar, so only the right half is left in the
  // set.
  EXPECT_EQ(Drawn(), Rectangle(8, 0, 15, 7));

  graphics_.SetGraphMode(1);
  const FillPattern dots = {0x80, 0, 0, 0, 0, 0, 0, 0};
  graphics_.SetFillPattern(dots, 6);
  // Choosing another style must not lose the user pattern, which style 12 brings back below. The
  // pattern's one set bit then lights the pixels whose x and y are both multiples of 8, now in
  // colour 2.
  graphics_.SetFillStyle(kSolidFill, 6);
  graphics_.SetFillStyle(12, 2);  // the user pattern again, in a new colour
  graphics_.Bar(0, 0, 15, 15);
  EXPECT_EQ(Drawn(), (std::set<Point>{{0, 0}, {8, 0}, {0, 8}, {8, 8}}));
  EXPECT_EQ(graphics_.GetPixel(8, 8), 2);

  graphics_.SetFillStyle(13, 2);
  EXPECT_EQ(graphics_.GraphResult(), -11);
  // 20 % 8 is 4, and bit 3 of 80h is 0. Had the refused style changed the fill to solid, the pixel
  // would be 2.
  graphics_.Bar(20, 0, 20, 0);  // still the user pattern: (20, 0) is a 0-bit
  EXPECT_EQ(graphics_.GetPixel(20, 0), 0);
}

// The edges of a 3-D bar with front (100..120, 150..200) and depth 12.
std::set<Point> Bar3DOutline(bool top) {
  std::set<Point> points;
  for (int x = 100; x <= 120; ++x) points.insert({x, 150}), points.insert({x, 200});
  for (int y = 150; y <= 200; ++y) points.insert({100, y}), points.insert({120, y});
  // The two slanted edges on the right go up one pixel for each step to the right: from (120, 200)
  // to (132, 188) and from (120, 150) to (132, 138).
  for (int k = 0; k <= 12; ++k)
    points.insert({120 + k, 200 - k}), points.insert({120 + k, 150 - k});
  // The rear edge joins the ends of those two slants: 150 - 12 = 138 and 200 - 12 = 188.
  for (int y = 138; y <= 188; ++y) points.insert({132, y});
  if (top) {
    // The lid adds the slant from the upper left corner to (112, 138) and the rear edge from there
    // to (132, 138). Without it these two are missing, but the slant at the upper right remains.
    for (int k = 0; k <= 12; ++k) points.insert({100 + k, 150 - k});
    for (int x = 112; x <= 132; ++x) points.insert({x, 138});
  }
  return points;
}

TEST_F(Drawing, Bar3DOutlinesTheFrontAndTheDepthAndFillsTheFront) {
  for (const bool top : {true, false}) {
    for (const auto& c :
         std::vector<std::vector<int>>{{100, 200, 120, 150}, {120, 150, 100, 200}}) {
      SCOPED_TRACE(testing::Message() << "top " << top << " corners " << c[0] << "," << c[1]);
      graphics_.SetGraphMode(1);
      graphics_.SetColor(2);
      graphics_.SetFillStyle(kSolidFill, 9);
      graphics_.Bar3D(c[0], c[1], c[2], c[3], 12, top);
      std::set<Point> outline;
      std::set<Point> face;
      // Outline and face are told apart by colour, 2 against anything else that is drawn, so a
      // fill that ran over an edge would make both sets wrong.
      for (const Point& p : Drawn()) {
        (graphics_.GetPixel(p.first, p.second) == 2 ? outline : face).insert(p);
      }
      EXPECT_EQ(outline, Bar3DOutline(top));
      // The face ends one pixel inside the front's outline on all four sides.
      EXPECT_EQ(face, Rectangle(101, 151, 119, 199));
      EXPECT_EQ(graphics_.GetPixel(101, 151), 9);
    }
  }
}

TEST_F(Drawing, TextDrawsOnlyGlyphPixelsAndAdvancesByEight) {
  graphics_.SetFillStyle(kSolidFill, 1);
  // A background of colour 1 shows whether text leaves the unset pixels of a character alone; on
  // an empty page, clearing them to 0 would go unnoticed.
  graphics_.Bar(0, 0, 100, 30);
  graphics_.SetColor(14);
  graphics_.MoveTo(10, 20);
  graphics_.OutText("A");
  graphics_.OutText("\xDB");  // continues where "A" ended
  const Glyph8x8& a = kFont8x8['A'];
  // The window reaches beyond the two characters, which cover x 10 to 25 and y 20 to 27, so stray
  // pixels around them are found too.
  for (int y = 18; y < 30; ++y) {
    for (int x = 8; x < 30; ++x) {
      int expected = 1;
      if (x >= 10 && x < 18 && y >= 20 && y < 28) {
        // Each byte of the glyph is one row with the highest bit leftmost, so x = 10 takes bit 7
        // and x = 17 takes bit 0.
        expected = (a[static_cast<std::size_t>(y - 20)] >> (7 - (x - 10))) & 1 ? 14 : 1;
      } else if (x >= 18 && x < 26 && y >= 20 && y < 28) {
        expected = 14;  // the full block
      }
      ASSERT_EQ(graphics_.GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(Drawing, TextIsCutOffAtTheEdges) {
  graphics_.MoveTo(636, 346);
  // The first block would cover 636 to 643 and 346 to 353, of which 4 by 4 pixels are on the page.
  // The second starts at x = 644 and is wholly outside; it must not wrap round to the left edge.
  graphics_.OutText("\xDB\xDB");
  graphics_.MoveTo(-4, -6);
  graphics_.OutText("\xDB");
  std::set<Point> expected = Rectangle(636, 346, 639, 349);
  // The block at (-4, -6) reaches x = 3 and y = 1, which leaves 4 by 2 pixels.
  const std::set<Point> corner = Rectangle(0, 0, 3, 1);
  expected.insert(corner.begin(), corner.end());
  EXPECT_EQ(Drawn(), expected);
}

TEST(Font8x8, HoldsTheCodePage437Shapes) {
  const std::vector<std::pair<int, Glyph8x8>> shapes = {
      {0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x20, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
      {0xDC, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},              // lower half
      {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half
      {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // right half
      {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},              // upper half
      {0xC4, {0, 0, 0, 0, 0xFF, 0, 0, 0}},                       // horizontal line
      {0xB3, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},  // vertical line
      {0xC5, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18}},  // cross
  };
  for (const auto& [code, glyph] : shapes) EXPECT_EQ(kFont8x8[code], glyph) << code;
  // Every other character has a visible glyph; the no-break space FFh is blank.
  for (int code = 1; code < 255; ++code) {
    // The space is the one blank inside the loop's range; 00h and FFh are kept out by the bounds
    // of the loop.
    if (code == 0x20) continue;
    const Glyph8x8& g = kFont8x8[static_cast<std::size_t>(code)];
    EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t row) { return row != 0; }))
        << "character " << code;
  }
  // Console fonts list double frame lines and triangles under single lines and arrows; the PC
  // draws them apart.
  for (const auto& [own, lookAlike] : kvtest::kLookAlikes) {
    EXPECT_NE(kFont8x8[own], kFont8x8[lookAlike]) << own;
  }
  // Neighbouring letters are told apart, so the table is not one shape repeated.
  EXPECT_NE(kFont8x8['A'], kFont8x8['B']);
  // 84h is "ä" in code page 437. Its glyph has to differ from the plain letter, which a table that
  // dropped the accents would not manage.
  EXPECT_NE(kFont8x8[0x84], kFont8x8['a']);  // "ä" has its dots
}

}  // namespace
}  // namespace platform
