// Detection, starting graphics, result codes, error texts and the screens of the modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/pc/emulated_graphics.h"

namespace platform {
namespace {

namespace gd = graphics_driver;
namespace ge = graphics_error;

// Gives an adapter with no driver installed yet, so a test can look at the state before InitGraph
// or choose its own driver and mode.
EmulatedGraphics MakeGraphics(Adapter hardware) {
  return EmulatedGraphics(hardware, [] {});
}

// DetectGraph answers through its two arguments. Without an adapter, the driver argument receives
// the error code itself, the mode becomes 0, and the same code is left for GraphResult.
TEST(GraphicsDetection, FindsTheInstalledAdapterAndItsBestMode) {
  struct Case {
    Adapter hardware;
    int driver;
    int mode;
    int result;
  };
  const std::vector<Case> cases = {
      {Adapter::kCga, gd::kCga, 4, ge::kOk},
      {Adapter::kMcga, gd::kMcga, 5, ge::kOk},
      {Adapter::kEga, gd::kEga, 1, ge::kOk},
      {Adapter::kEga64, gd::kEga64, 1, ge::kOk},
      {Adapter::kEgaMono, gd::kEgaMono, 3, ge::kOk},
      {Adapter::kIbm8514, gd::kIbm8514, 0, ge::kOk},
      {Adapter::kHerc, gd::kHercMono, 0, ge::kOk},
      {Adapter::kAtt400, gd::kAtt400, 5, ge::kOk},
      {Adapter::kVga, gd::kVga, 2, ge::kOk},
      {Adapter::kPc3270, gd::kPc3270, 0, ge::kOk},
      {Adapter::kNone, ge::kNotDetected, 0, ge::kNotDetected},
  };
  for (const Case& c : cases) {
    auto graphics = MakeGraphics(c.hardware);
    // 77 is not an expected driver or mode, so an argument that DetectGraph leaves unwritten fails
    // the checks.
    int driver = 77;
    int mode = 77;
    graphics.DetectGraph(driver, mode);
    EXPECT_EQ(driver, c.driver) << static_cast<int>(c.hardware);
    EXPECT_EQ(mode, c.mode) << static_cast<int>(c.hardware);
    EXPECT_EQ(graphics.GraphResult(), c.result) << static_cast<int>(c.hardware);
    // Detection only reports; it must not switch the screen.
    EXPECT_FALSE(graphics.InGraphicsMode());
  }
}

// A mode that every driver has, to test which drivers an adapter runs.
int SomeModeOf(int driver) {
  // The mode must exist, or a driver that does run would answer kInvalidMode and look refused.
  // That is why kEgaMono gets 3: it refuses mode 0.
  switch (driver) {
    case gd::kEga:
    case gd::kEga64:
    case gd::kVga:
      return 1;
    case gd::kEgaMono:
      return 3;
    default:
      return 0;
  }
}

// Tries 11 adapters with 9 drivers each, so the test covers what must be refused as well as what
// must run. The lists hold driver numbers; a new adapter needs its own row.
TEST(GraphicsStart, RunsOnlyTheDriversTheHardwareSupports) {
  struct Case {
    Adapter hardware;
    std::vector<int> drivers;
  };
  const std::vector<Case> cases = {
      {Adapter::kVga, {1, 2, 3, 4, 9}},
      {Adapter::kMcga, {1, 2}},
      {Adapter::kEga, {1, 3, 4}},
      {Adapter::kEga64, {1, 4}},
      {Adapter::kEgaMono, {5}},
      {Adapter::kHerc, {7}},
      {Adapter::kCga, {1}},
      {Adapter::kAtt400, {1, 8}},
      {Adapter::kPc3270, {10}},
      {Adapter::kIbm8514, {1, 2, 3, 4, 9}},
      {Adapter::kNone, {}},
  };
  for (const Case& c : cases) {
    for (int driver = 1; driver <= 10; ++driver) {
      if (driver == gd::kIbm8514) continue;  // no emulated modes: see below
      // A new object for each pair keeps an installed driver or an unread result from reaching the
      // next pair.
      auto graphics = MakeGraphics(c.hardware);
      // InitGraph can write to its driver argument, so it gets a copy and the loop counter stays
      // untouched.
      int d = driver;
      int mode = SomeModeOf(driver);
      graphics.InitGraph(d, mode, "");
      const bool runs = std::find(c.drivers.begin(), c.drivers.end(), driver) != c.drivers.end();
      EXPECT_EQ(graphics.GraphResult(), runs ? ge::kOk : ge::kNotDetected)
          << "adapter " << static_cast<int>(c.hardware) << " driver " << driver;
      EXPECT_EQ(graphics.InGraphicsMode(), runs);
    }
  }
}

// In the rows that expect kInvalidMode the adapter suits the driver, so the mode alone is the
// reason for the refusal. Driver numbers outside the known ones give the same code as missing
// hardware. The IBM 8514 is found by DetectGraph with mode 0, yet InitGraph refuses that mode.
TEST(GraphicsStart, RefusesModesTheDriverLacksAndUnknownDrivers) {
  struct Case {
    Adapter hardware;
    int driver;
    int mode;
    int result;
  };
  const std::vector<Case> cases = {
      {Adapter::kVga, gd::kVga, 3, ge::kInvalidMode},
      {Adapter::kVga, gd::kVga, -1, ge::kInvalidMode},
      {Adapter::kEgaMono, gd::kEgaMono, 0, ge::kInvalidMode},
      {Adapter::kHerc, gd::kHercMono, 1, ge::kInvalidMode},
      {Adapter::kEga64, gd::kEga64, 2, ge::kInvalidMode},
      {Adapter::kIbm8514, gd::kIbm8514, 0, ge::kInvalidMode},  // 256 colours: not emulated
      {Adapter::kVga, 11, 0, ge::kNotDetected},
      {Adapter::kVga, -3, 0, ge::kNotDetected},
  };
  for (const Case& c : cases) {
    auto graphics = MakeGraphics(c.hardware);
    int driver = c.driver;
    int mode = c.mode;
    graphics.InitGraph(driver, mode, "");
    EXPECT_EQ(graphics.GraphResult(), c.result) << c.driver << "/" << c.mode;
    // A refused start must leave the screen in text mode, whichever of the two errors it reports.
    EXPECT_FALSE(graphics.InGraphicsMode());
  }
}

TEST(GraphicsStart, DetectsWhenAskedAndReportsMissingHardware) {
  auto vga = MakeGraphics(Adapter::kVga);
  int driver = gd::kDetect;
  // With kDetect the mode passed in does not count: InitGraph replaces the 0 by the best mode, 2,
  // whose 480 rows give the largest y of 479.
  int mode = 0;
  vga.InitGraph(driver, mode, "");
  EXPECT_EQ(vga.GraphResult(), ge::kOk);
  EXPECT_EQ(driver, gd::kVga);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(vga.GetMaxY(), 479);

  auto none = MakeGraphics(Adapter::kNone);
  // The first start has overwritten the variable with kVga, so detection has to be asked for
  // again.
  driver = gd::kDetect;
  none.InitGraph(driver, mode, "");
  // A failed detection is reported twice: in the driver argument and through GraphResult.
  EXPECT_EQ(driver, ge::kNotDetected);
  EXPECT_EQ(none.GraphResult(), ge::kNotDetected);
  EXPECT_FALSE(none.InGraphicsMode());
}

// GraphResult gives the code of an error once and then falls back to kOk. Code that needs the
// value more than once has to keep it in a variable.
TEST(GraphicsStart, ReadingTheResultResetsIt) {
  auto graphics = MakeGraphics(Adapter::kHerc);
  int driver = gd::kVga;
  int mode = 1;
  graphics.InitGraph(driver, mode, "");
  EXPECT_EQ(graphics.GraphResult(), ge::kNotDetected);
  EXPECT_EQ(graphics.GraphResult(), ge::kOk);
}

TEST(GraphicsStart, ServicesNeedAnInstalledDriver) {
  auto graphics = MakeGraphics(Adapter::kVga);
  graphics.SetColor(3);
  // This read also clears the code, so the next check sees the error of SetGraphMode and not the
  // one left by SetColor.
  EXPECT_EQ(graphics.GraphResult(), ge::kNoInitGraph);
  graphics.SetGraphMode(1);
  EXPECT_EQ(graphics.GraphResult(), ge::kNoInitGraph);
  EXPECT_FALSE(graphics.InGraphicsMode());

  int driver = gd::kVga;
  int mode = 1;
  graphics.InitGraph(driver, mode, "");
  graphics.CloseGraph();
  // Closing is no error in itself. The driver is gone after it, though, so the Line below fails
  // just as SetColor did before the first start.
  EXPECT_EQ(graphics.GraphResult(), ge::kOk);
  graphics.Line(0, 0, 10, 10);
  EXPECT_EQ(graphics.GraphResult(), ge::kNoInitGraph);
  // With no page to read from, GetPixel gives 0 and the view has no pixels, so a caller must not
  // index them without looking at the size.
  EXPECT_EQ(graphics.GetPixel(5, 5), 0);
  EXPECT_TRUE(graphics.VisualView().pixels.empty());
}

// No driver is started here, so the file name in the texts of -3, -4, -8 and -13 follows from the
// VGA adapter. Codes outside the table, such as -16, 1 and -32768, give a general text with the
// number in it.
TEST(GraphicsErrorText, FollowsTheTableWithTheDriverFile) {
  auto graphics = MakeGraphics(Adapter::kVga);
  const std::vector<std::pair<int, std::string>> texts = {
      {0, "No error"},
      {-1, "(BGI) graphics not installed"},
      {-2, "Graphics hardware not detected"},
      {-3, "Grafiktreiber nicht gefunden (EGAVGA.BGI)"},
      {-4, "Invalid device driver file (EGAVGA.BGI)"},
      {-5, Cp437("Zuwenig Speicher für den Treiber")},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font nicht gefunden (EGAVGA.BGI)"},
      {-9, Cp437("Zuwenig Speicherplatz für Font")},
      {-10, Cp437("Grafik wird vom Treiber nicht unterstützt")},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file (EGAVGA.BGI)"},
      {-14, "Invalid font number"},
      {-15, "Invalid device number"},
      {-16, "Graphics error (-16)"},
      {1, "Graphics error (1)"},
      {-32768, "Graphics error (-32768)"},
  };
  // Cp437 turns the expected texts with umlauts into the one-byte form that GraphErrorMsg returns,
  // so the two can be compared directly.
  for (const auto& [code, text] : texts) EXPECT_EQ(graphics.GraphErrorMsg(code), text) << code;
  // Code page 437, not UTF-8: "ü" is the one byte 81h.
  EXPECT_NE(graphics.GraphErrorMsg(-10).find('\x81'), std::string::npos);
}

// The file belongs to the driver and not to the adapter: the last row runs the CGA driver on a VGA
// and expects CGA.BGI. Several drivers share one file, such as kEga64 and kEgaMono.
TEST(GraphicsErrorText, NamesTheFileOfTheDriverLastStarted) {
  struct Case {
    Adapter hardware;
    int driver;
    int mode;
    std::string file;
  };
  const std::vector<Case> cases = {
      {Adapter::kCga, gd::kCga, 2, "CGA.BGI"},
      {Adapter::kMcga, gd::kMcga, 2, "CGA.BGI"},
      {Adapter::kEga64, gd::kEga64, 1, "EGAVGA.BGI"},
      {Adapter::kEgaMono, gd::kEgaMono, 3, "EGAVGA.BGI"},
      {Adapter::kHerc, gd::kHercMono, 0, "HERC.BGI"},
      {Adapter::kAtt400, gd::kAtt400, 0, "ATT.BGI"},
      {Adapter::kPc3270, gd::kPc3270, 0, "PC3270.BGI"},
      {Adapter::kVga, gd::kCga, 2, "CGA.BGI"},
  };
  for (const Case& c : cases) {
    auto graphics = MakeGraphics(c.hardware);
    int driver = c.driver;
    int mode = c.mode;
    graphics.InitGraph(driver, mode, "");
    EXPECT_EQ(graphics.GraphErrorMsg(-3), "Grafiktreiber nicht gefunden (" + c.file + ")");
  }
  // The IBM 8514 driver has no mode that starts here, so its file name is checked on an object
  // that was never started, where the adapter decides.
  EXPECT_EQ(MakeGraphics(Adapter::kIbm8514).GraphErrorMsg(-3),
            "Grafiktreiber nicht gefunden (IBM8514.BGI)");
}

TEST(GraphicsModes, GiveTheScreenColoursAndPagesOfTheirMode) {
  struct Case {
    Adapter hardware;
    int driver;
    int mode;
    int maxX;
    int maxY;
    int highestColor;
    int pages;
  };
  const std::vector<Case> cases = {
      // The modes the charts use.
      {Adapter::kCga, gd::kCga, 2, 319, 199, 3, 1},
      {Adapter::kMcga, gd::kMcga, 2, 319, 199, 3, 1},
      {Adapter::kEga, gd::kEga, 1, 639, 349, 15, 2},
      {Adapter::kEga64, gd::kEga64, 1, 639, 349, 3, 1},
      {Adapter::kEgaMono, gd::kEgaMono, 3, 639, 349, 1, 2},
      {Adapter::kHerc, gd::kHercMono, 0, 719, 347, 1, 2},
      {Adapter::kVga, gd::kVga, 1, 639, 349, 15, 2},
      // Further modes of the same drivers.
      {Adapter::kCga, gd::kCga, 4, 639, 199, 1, 1},
      {Adapter::kVga, gd::kVga, 0, 639, 199, 15, 4},
      {Adapter::kVga, gd::kVga, 2, 639, 479, 15, 1},
      {Adapter::kEga, gd::kEga, 0, 639, 199, 15, 4},
      {Adapter::kEga64, gd::kEga64, 0, 639, 199, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    auto graphics = MakeGraphics(c.hardware);
    int driver = c.driver;
    int mode = c.mode;
    graphics.InitGraph(driver, mode, "");
    // The checks below mean nothing without a running mode, so a failed start ends the test,
    // including the cases that are left.
    ASSERT_EQ(graphics.GraphResult(), ge::kOk);
    EXPECT_EQ(graphics.GetMaxX(), c.maxX);
    EXPECT_EQ(graphics.GetMaxY(), c.maxY);
    const GraphicsView view = graphics.VisualView();
    // GetMaxX and GetMaxY give the last coordinate, so the sizes are one larger. A mode with
    // maxima of 639 and 349 has 640 * 350 = 224000 pixels in its view.
    EXPECT_EQ(view.width, c.maxX + 1);
    EXPECT_EQ(view.height, c.maxY + 1);
    EXPECT_EQ(view.pixels.size(), static_cast<std::size_t>(view.width * view.height));
    // Default colour and fill are the highest colour of the mode.
    graphics.Line(0, 0, 0, 0);
    // Starts at x = 2, apart from the point at (0, 0), so the colour of lines and the colour of
    // fills are checked on different pixels.
    graphics.Bar(2, 0, 3, 0);
    EXPECT_EQ(graphics.GetPixel(0, 0), c.highestColor);
    EXPECT_EQ(graphics.GetPixel(3, 0), c.highestColor);
    // Pages count from 0: with 4 pages, 3 is the last one accepted and 4 is refused with -11.
    // Reading the result in between keeps the two answers apart.
    graphics.SetActivePage(c.pages - 1);
    EXPECT_EQ(graphics.GraphResult(), ge::kOk);
    graphics.SetActivePage(c.pages);
    EXPECT_EQ(graphics.GraphResult(), -11);
  }
}

TEST(GraphicsModes, LeavingGraphicsTellsTheConsoleOnce) {
  int calls = 0;
  // The callback refers to the counter, which therefore has to outlive the graphics object;
  // declared first, it is destroyed last.
  EmulatedGraphics graphics(Adapter::kVga, [&calls] { ++calls; });
  int driver = gd::kVga;
  int mode = 1;
  graphics.InitGraph(driver, mode, "");
  EXPECT_TRUE(graphics.InGraphicsMode());
  graphics.RestoreCrtMode();
  EXPECT_FALSE(graphics.InGraphicsMode());
  // The screen is already back in text mode, so this second call must not reach the callback: the
  // count stays 1.
  graphics.RestoreCrtMode();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(graphics.GetMaxX(), 639);  // the driver stays installed

  // RestoreCrtMode leaves the driver installed, so graphics can be entered again without
  // InitGraph. CloseGraph then leaves from graphics mode and brings the count to 2.
  graphics.SetGraphMode(1);
  EXPECT_TRUE(graphics.InGraphicsMode());
  graphics.CloseGraph();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(graphics.InGraphicsMode());
  EXPECT_TRUE(graphics.VisualView().pixels.empty());
}

TEST(GraphicsModes, AnInvalidModeKeepsTheCurrentOne) {
  auto graphics = MakeGraphics(Adapter::kVga);
  int driver = gd::kVga;
  int mode = 1;
  graphics.InitGraph(driver, mode, "");
  graphics.Line(0, 0, 0, 0);
  // Mode 7 is refused before anything changes: the height is still that of mode 1, and the point
  // drawn above has not been cleared.
  graphics.SetGraphMode(7);
  EXPECT_EQ(graphics.GraphResult(), ge::kInvalidMode);
  EXPECT_EQ(graphics.GetMaxY(), 349);
  EXPECT_EQ(graphics.GetPixel(0, 0), 15);
}

}  // namespace
}  // namespace platform
