// What the visible page shows: palettes of the modes, the background colour and pages.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/emulated_graphics.h"

namespace platform {
namespace {

namespace gd = graphics_driver;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kGreen = 0x00AA00;
constexpr std::uint32_t kCyan = 0x00AAAA;
constexpr std::uint32_t kRed = 0xAA0000;
constexpr std::uint32_t kBrown = 0xAA5500;
constexpr std::uint32_t kLightGreen = 0x55FF55;
constexpr std::uint32_t kLightRed = 0xFF5555;
constexpr std::uint32_t kYellow = 0xFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLit = 0xE0E0E0;

// Takes the driver and mode by value because InitGraph can write to both arguments, so the callers
// may pass constants. The result code is not checked here: a refused start shows up as failed
// expectations in the test. The callback for leaving graphics does nothing, since no test in this
// file looks at it.
EmulatedGraphics Started(Adapter hardware, int driver, int mode) {
  EmulatedGraphics graphics(hardware, [] {});
  graphics.InitGraph(driver, mode, "");
  return graphics;
}

TEST(GraphicsPalette, SixteenColourModesShowTheEgaColours) {
  auto graphics = Started(Adapter::kVga, gd::kVga, 1);
  const std::array<std::uint32_t, 16> ega = {
      kBlack,   kBlue,    kGreen,      kCyan,    kRed,      0xAA00AA, kBrown,  0xAAAAAA,
      0x555555, 0x5555FF, kLightGreen, 0x55FFFF, kLightRed, 0xFF55FF, kYellow, kWhite,
  };
  // Compares the whole table at once, so a wrong entry or two swapped entries at any of the 16
  // indices fail the test.
  EXPECT_EQ(graphics.VisualView().palette, ega);
}

TEST(GraphicsPalette, BackgroundRecoloursColourZeroOnly) {
  auto graphics = Started(Adapter::kVga, gd::kVga, 1);
  graphics.SetColor(2);
  graphics.Line(0, 0, 5, 0);
  // Entry 0 now holds the same white as entry 15. The two still differ as pixel values, which is
  // why the checks below read the pixels as well as the palette.
  graphics.SetBkColor(15);
  const GraphicsView view = graphics.VisualView();
  EXPECT_EQ(view.palette[0], kWhite);
  EXPECT_EQ(view.palette[2], kGreen);
  EXPECT_EQ(view.palette[15], kWhite);
  EXPECT_EQ(graphics.GetPixel(10, 10), 0);  // the pixels keep the value 0
  // The first row of the page comes first, so pixels[10] is (10, 0), past the line's end at x = 5,
  // and pixels[3] is (3, 0) on the line.
  EXPECT_EQ(view.pixels[10], 0);
  EXPECT_EQ(view.pixels[3], 2);
  graphics.SetGraphMode(1);  // entering the mode again resets the background
  EXPECT_EQ(graphics.VisualView().palette[0], kBlack);
}

TEST(GraphicsPalette, FourColourModes) {
  struct Case {
    Adapter hardware;
    int driver;
    int mode;
    std::array<std::uint32_t, 3> colours;  // of the indices 1 to 3
  };
  const std::vector<Case> cases = {
      // The charts' mode: dark enough for the white chart background.
      {Adapter::kCga, gd::kCga, 2, {kGreen, kRed, kBrown}},
      {Adapter::kMcga, gd::kMcga, 2, {kGreen, kRed, kBrown}},
      {Adapter::kCga, gd::kCga, 0, {kLightGreen, kLightRed, kYellow}},
      {Adapter::kMcga, gd::kMcga, 3, {kCyan, 0xAA00AA, 0xAAAAAA}},
      {Adapter::kEga64, gd::kEga64, 1, {kBlue, kGreen, kCyan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    auto graphics = Started(c.hardware, c.driver, c.mode);
    // Background 1 is blue, which differs from the black that a freshly entered mode shows for
    // colour 0, so a background that is ignored would be noticed.
    graphics.SetBkColor(1);
    const GraphicsView view = graphics.VisualView();
    EXPECT_EQ(view.palette[0], kBlue);  // colour 0 shows the background, any of the 16
    EXPECT_EQ(view.palette[1], c.colours[0]);
    EXPECT_EQ(view.palette[2], c.colours[1]);
    EXPECT_EQ(view.palette[3], c.colours[2]);
    // Four colours take two bits: 15 & 3 is 3, and the 6 used below gives 6 & 3 = 2. Each line is
    // a single point, so each colour can be read back at a place of its own.
    graphics.SetColor(15);  // beyond the mode's colours: the low bits
    graphics.Line(0, 0, 0, 0);
    graphics.SetColor(6);
    graphics.Line(1, 0, 1, 0);
    EXPECT_EQ(graphics.GetPixel(0, 0), 3);
    EXPECT_EQ(graphics.GetPixel(1, 0), 2);
  }
}

// The adapter travels as an int so that the three values fit one array, and it is cast back before
// the start.
TEST(GraphicsPalette, MonochromeModesShowDarkAndLitWhateverTheBackground) {
  for (const auto& [hardware, driver, mode] :
       std::vector<std::array<int, 3>>{{static_cast<int>(Adapter::kHerc), gd::kHercMono, 0},
                                       {static_cast<int>(Adapter::kEgaMono), gd::kEgaMono, 3}}) {
    SCOPED_TRACE(driver);
    auto graphics = Started(static_cast<Adapter>(hardware), driver, mode);
    graphics.SetBkColor(15);
    const GraphicsView view = graphics.VisualView();
    EXPECT_EQ(view.palette[0], kBlack);
    // The palette keeps 16 entries although the mode has two colours, and entries 1 to 15 are the
    // same lit shade. Entry 0 stays black even with background 15.
    for (std::size_t i = 1; i < 16; ++i) EXPECT_EQ(view.palette[i], kLit);
    // Any colour but 0 is lit; the Hercules charts draw in 0 on a lit screen.
    graphics.SetFillStyle(kSolidFill, 1);
    graphics.Bar(0, 0, 9, 0);
    graphics.SetColor(0);
    // Drawing in colour 0 switches off pixels 2 and 3 of the lit bar, while pixel 1 beside them
    // stays lit.
    graphics.Line(2, 0, 3, 0);
    // 14 is even, so taking its lowest bit, as the four-colour modes take the low two, would give
    // 0. The pixel must still read 1.
    graphics.SetColor(14);
    graphics.Line(0, 1, 0, 1);
    EXPECT_EQ(graphics.GetPixel(1, 0), 1);
    EXPECT_EQ(graphics.GetPixel(2, 0), 0);
    EXPECT_EQ(graphics.GetPixel(0, 1), 1);
  }
}

TEST(GraphicsPages, TheHiddenPageShowsOnlyWhenMadeVisual) {
  auto graphics = Started(Adapter::kEga, gd::kEga, 1);
  graphics.SetVisualPage(0);
  graphics.SetActivePage(1);
  graphics.SetColor(4);
  graphics.Line(10, 10, 20, 10);
  EXPECT_EQ(graphics.GetPixel(15, 10), 4);  // pixels are read from the active page
  // Row 10 of a page 640 pixels wide, column 15: index 6415, the middle of the line drawn above.
  const std::size_t at = 10 * 640 + 15;
  EXPECT_EQ(graphics.VisualView().pixels[at], 0);
  graphics.SetVisualPage(1);
  EXPECT_EQ(graphics.VisualView().pixels[at], 4);
  // Page 0 was never drawn on, so a 0 here shows that the line went to page 1 alone and that
  // GetPixel follows the active page, not the visible one.
  graphics.SetActivePage(0);
  EXPECT_EQ(graphics.GetPixel(15, 10), 0);

  // Entering the mode again clears both pages and shows and draws on page 0.
  graphics.SetGraphMode(1);
  EXPECT_EQ(graphics.VisualView().pixels[at], 0);
  // The check above sees the visible page 0. Page 1 held the line, so it has to be made active to
  // show that it was cleared too.
  graphics.SetActivePage(1);
  EXPECT_EQ(graphics.GetPixel(15, 10), 0);
}

TEST(GraphicsPages, OnlyPagesTheModeHas) {
  auto graphics = Started(Adapter::kCga, gd::kCga, 2);
  graphics.SetColor(1);
  graphics.Line(0, 0, 0, 0);
  graphics.SetActivePage(1);
  graphics.SetVisualPage(1);
  // The mode has one page, numbered 0, so both 1 and -1 are refused. The result is read once after
  // the three refused calls.
  graphics.SetVisualPage(-1);
  EXPECT_EQ(graphics.GraphResult(), -11);
  graphics.Line(1, 0, 1, 0);  // still on page 0
  // Both points are on the visible page 0, so neither refused call moved drawing or display
  // elsewhere.
  const GraphicsView view = graphics.VisualView();
  EXPECT_EQ(view.pixels[0], 1);
  EXPECT_EQ(view.pixels[1], 1);
}

TEST(GraphicsModes, EnteringTheModeRestoresTheDefaults) {
  auto graphics = Started(Adapter::kVga, gd::kVga, 1);
  graphics.SetColor(2);
  // With this pattern (1, 1) is drawn in colour 3: row 1 is 55h, whose second bit from the left is
  // set. The pixel therefore really has something to lose when the mode is entered again.
  graphics.SetFillPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 3);
  graphics.MoveTo(100, 100);
  graphics.Bar(0, 0, 50, 50);
  graphics.SetGraphMode(1);
  EXPECT_EQ(graphics.GetPixel(1, 1), 0);  // cleared
  graphics.Bar(0, 0, 1, 0);               // solid in colour 15
  graphics.OutText("\xDB");               // at (0, 0) in colour 15
  EXPECT_EQ(graphics.GetPixel(1, 0), 15);
  // The full block covers (0, 0) to (7, 7), far beyond the small bar, so this corner proves the
  // text's position and colour. Had the position stayed at (100, 100), the check below would find
  // 15 there.
  EXPECT_EQ(graphics.GetPixel(7, 7), 15);
  EXPECT_EQ(graphics.GetPixel(100, 100), 0);
}

}  // namespace
}  // namespace platform
