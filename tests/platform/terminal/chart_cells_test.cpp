#include "platform/terminal/chart_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/cell_look.h"
#include "platform/pc/framebuffer.h"

namespace platform::terminal {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kGreen = 0x00AA00;
constexpr std::uint32_t kYellow = 0xFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A graphics page of the given size in the 16 text colours.
struct Page {
  Page(int width, int height) : page(width, height) {}
  void Write(std::int64_t x, std::int64_t y, const std::string& text, std::uint8_t color) {
    for (char c : text) {
      page.DrawCharacter(x, y, static_cast<std::uint8_t>(c), color);
      x += 8;
    }
  }
  GraphicsView View() const {
    GraphicsView view;
    view.width = page.Width();
    view.height = page.Height();
    view.pixels = page.Pixels();
    view.characters = page.Characters();
    view.palette = kTextPalette;
    return view;
  }
  Framebuffer page;
};

std::u32string RowText(const Frame& frame, int row, int from = 0, int count = -1) {
  std::u32string text;
  const int end = count < 0 ? frame.columns : from + count;
  for (int x = from; x < end; ++x) text.push_back(frame.At(x, row).glyph);
  return text;
}

// Whether a cell shows the colour somewhere: in its dots or half block, or as its background.
bool CellShows(const Cell& cell, std::uint32_t colour) {
  return (cell.glyph != U' ' && cell.foreground == colour) || cell.background == colour;
}

bool IsBraille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF;
}

TEST(ChartCells, DotsOfBrailleAndSextantCharacters) {
  struct Case {
    const char* what;
    unsigned dots;  // bit row * 2 + column
    char32_t braille;
    char32_t sextant;
  };
  const std::vector<Case> cases = {
      {"none", 0, U'\u2800', U' '},
      {"top left", 0b1, U'\u2801', U'\U0001FB00'},
      {"top right", 0b10, U'\u2808', U'\U0001FB01'},
      {"top row", 0b11, U'\u2809', U'\U0001FB02'},
      {"third row left", 0b10000, U'\u2804', U'\U0001FB0F'},
      {"left column of three", 0b010101, U'\u2807', U'▌'},
      {"right column of three", 0b101010, U'\u2838', U'▐'},
      {"all six", 0b111111, U'\u283F', U'█'},
      {"all but the top left", 0b111110, U'\u283E', U'\U0001FB3B'},
      {"after the left column", 0b010110, U'\u280E', U'\U0001FB14'},
      {"bottom row of Braille", 0b11000000, U'\u28C0', U' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BrailleCharacter(c.dots), c.braille);
    EXPECT_EQ(SextantCharacter(c.dots), c.sextant);
  }
}

TEST(ChartCells, TheChartTakesTheCentredScreenAreaAndKeepsThinLines) {
  // EGA size: 8 x 14 pixels per cell of an 80 x 25 area.
  Page page(640, 350);
  page.page.DrawLine(0, 175, 639, 175, 15);  // across the middle
  page.page.DrawLine(320, 0, 320, 349, 14);  // down the middle
  for (ChartCells cells : {ChartCells::kBraille, ChartCells::kSextants, ChartCells::kHalfBlocks}) {
    SCOPED_TRACE(static_cast<int>(cells));
    const Frame frame = ComposeGraphicsFrame(page.View(), 100, 31, cells);
    const int left = 10;
    const int top = 3;
    for (int row = 0; row < 31; ++row) {
      EXPECT_EQ(frame.At(left - 1, row), Cell{});
      EXPECT_EQ(frame.At(left + 80, row), Cell{});
    }
    const int lineRow = top + 175 / 14;
    int white = 0;
    for (int x = left; x < left + 80; ++x) {
      white += CellShows(frame.At(x, lineRow), kWhite);
    }
    EXPECT_GE(white, 79) << "the line across is lost";
    int yellow = 0;
    for (int row = top; row < top + 25; ++row) {
      yellow += CellShows(frame.At(left + 40, row), kYellow);
    }
    EXPECT_GE(yellow, 24) << "the line down is lost";
    EXPECT_EQ(frame.At(left + 5, top + 3), (Cell{U' ', kBlack, kBlack}));
  }
}

TEST(ChartCells, BrailleShowsOneThinLineAsOneRowOfDots) {
  Page page(640, 350);
  page.page.DrawLine(0, 0, 639, 0, 15);
  const Frame frame = ComposeGraphicsFrame(page.View(), 80, 25, ChartCells::kBraille);
  EXPECT_EQ(RowText(frame, 0), std::u32string(80, U'\u2809'));
}

// The demand line along the top of the delivered output: in the cells where both meet on the
// background, the output keeps its colour with the line's dots in it, rather than turning into
// a block of the line's colour; the line keeps its colour beside the output.
TEST(ChartCells, ALineAlongTheTopOfAnAreaKeepsTheAreasColour) {
  Page page(640, 350);
  for (int x = 0; x < 320; ++x) page.page.DrawLine(x, 178, x, 349, 2);    // green output
  for (int y = 168; y <= 173; ++y) page.page.DrawLine(0, y, 639, y, 14);  // yellow demand
  for (ChartCells cells : {ChartCells::kBraille, ChartCells::kSextants}) {
    SCOPED_TRACE(static_cast<int>(cells));
    const Frame frame = ComposeGraphicsFrame(page.View(), 80, 25, cells);
    const int lineRow = 171 / 14;
    for (int x = 0; x < 40; ++x) {
      const Cell& cell = frame.At(x, lineRow);
      EXPECT_TRUE(CellShows(cell, kGreen)) << x;
      EXPECT_NE(cell, frame.At(x, lineRow + 3)) << "the line is lost at " << x;
    }
    for (int x = 41; x < 80; ++x) EXPECT_TRUE(CellShows(frame.At(x, lineRow), kYellow)) << x;
  }
}

// Inside the area a steep line takes more of a cell's dots than the area (the demand line over
// the delivered output, blue on cyan): the cell keeps the area's colour as its background with
// the line's dots on it, never the line's colour with the area's dots.
TEST(ChartCells, ASteepLineInsideAnAreaStandsOnTheAreasColour) {
  constexpr std::uint32_t kCyan = 0x00AAAA;
  for (int x = 96; x < 104; ++x) {
    Page page(640, 350);
    for (int column = 0; column < 200; ++column) page.page.DrawLine(column, 210, column, 349, 3);
    page.page.DrawLine(x, 0, x + 3, 349, 1);  // blue, a little slanted
    page.page.DrawLine(x + 1, 0, x + 4, 349, 1);
    const Frame frame = ComposeGraphicsFrame(page.View(), 80, 25, ChartCells::kBraille);
    for (int row = 16; row < 25; ++row) {
      const Cell& cell = frame.At(12, row);
      if (cell.glyph == U' ') continue;
      EXPECT_EQ(cell.background, kCyan) << x << ", " << row;
      EXPECT_EQ(cell.foreground, kBlue) << x << ", " << row;
    }
  }
}

TEST(ChartCells, TextsAreCharactersInTheirColoursAtTheirCells) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::int64_t x;
    std::int64_t y;
    int column;  // of the first character in an 80 x 25 window
    int row;
  };
  const std::vector<Case> cases = {
      {"EGA: one glyph per cell", 640, 350, 0, 28, 0, 2},
      {"EGA: the title of the demand chart", 640, 350, 160, 14, 20, 1},
      {"CGA: a glyph is two cells wide, the word stays one word", 320, 200, 16, 184, 4, 23},
      {"Hercules: a glyph is narrower than a cell", 720, 348, 180, 333, 20, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page page(c.width, c.height);
    page.Write(c.x, c.y, "3000MW u. x", 2);
    for (ChartCells cells : {ChartCells::kBraille, ChartCells::kHalfBlocks, ChartCells::kPixels}) {
      const Frame frame = ComposeGraphicsFrame(page.View(), 80, 25, cells);
      EXPECT_EQ(RowText(frame, c.row, c.column, 11), U"3000MW u. x");
      EXPECT_EQ(frame.At(c.column, c.row).foreground, kGreen);
      EXPECT_EQ(frame.At(c.column, c.row).background, kBlack);
      // Nothing of the glyphs is left as dots around the text.
      for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
          if (row == c.row && column >= c.column && column < c.column + 11) continue;
          ASSERT_EQ(frame.At(column, row).glyph, U' ') << column << "," << row;
        }
      }
    }
  }
}

TEST(ChartCells, TextKeepsTheBackgroundItStandsOnAndCoveredTextIsGone) {
  // Hercules: the chart is drawn in colour 0 on a lit screen.
  Page page(720, 348);
  page.page.FillBar(0, 0, 719, 347, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1);
  page.Write(9, 14, "MW", 0);
  page.Write(9 * 40, 14, "weg", 0);
  page.page.DrawLine(9 * 40, 14 + 3, 9 * 40 + 30, 14 + 3, 4);
  const Frame frame = ComposeGraphicsFrame(page.View(), 80, 25, ChartCells::kBraille);
  EXPECT_EQ(RowText(frame, 1, 1, 2), U"MW");
  EXPECT_EQ(frame.At(1, 1).foreground, kBlack);
  EXPECT_EQ(frame.At(1, 1).background, kBlue);
  EXPECT_TRUE(IsBraille(frame.At(40, 1).glyph)) << "the covered text shows as its pixels";
}

TEST(ChartCells, ChoiceFromTheEnvironmentAndTheCharacterSet) {
  struct Case {
    const char* what;
    std::optional<std::string> choice;
    std::string term;
    bool utf8;  // otherwise only the half block can be shown
    ChartCells expected;
  };
  const std::vector<Case> cases = {
      {"UTF-8", {}, "xterm-256color", true, ChartCells::kBraille},
      {"the Linux console has no Braille", {}, "linux", true, ChartCells::kHalfBlocks},
      {"without UTF-8", {}, "xterm", false, ChartCells::kHalfBlocks},
      {"choice of sextants", "sextants", "xterm", true, ChartCells::kSextants},
      {"choice of half blocks", "blocks", "xterm", true, ChartCells::kHalfBlocks},
      {"choice of Braille on the Linux console", "braille", "linux", true, ChartCells::kBraille},
      {"a choice that cannot be shown", "sextants", "xterm", false, ChartCells::kHalfBlocks},
      {"a picture protocol chooses no cells", "sixel", "xterm", true, ChartCells::kBraille},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureEnvironment environment;
    environment.choice = c.choice;
    environment.term = c.term;
    const bool utf8 = c.utf8;
    EXPECT_EQ(ChooseChartCells(environment, [utf8](char32_t ch) { return utf8 || ch == U'▀'; }),
              c.expected);
  }
  PictureEnvironment plain;
  EXPECT_EQ(ChooseChartCells(plain, [](char32_t) { return false; }), ChartCells::kPixels);
}

}  // namespace
}  // namespace platform::terminal
