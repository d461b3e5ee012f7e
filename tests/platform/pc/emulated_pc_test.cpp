#include "platform/pc/emulated_pc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/cp437.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/screen_text.h"
#include "platform/picture/png_file.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

std::vector<double> Draw(std::optional<std::uint64_t> seed, bool randomize, int count) {
  EmulatedRandom random(seed);
  if (randomize) random.Randomize();
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Next());
  return values;
}

TEST(RandomTest, AFixedSeedRepeatsItsSequence) {
  EXPECT_EQ(Draw(42, false, 5), Draw(42, false, 5));
  EXPECT_EQ(Draw(42, true, 5), Draw(42, false, 5));  // Randomize takes the fixed seed
  EXPECT_NE(Draw(42, false, 5), Draw(43, false, 5));
  EmulatedRandom random(7);
  const double first = random.Next();
  random.Next();
  random.Randomize();
  EXPECT_EQ(random.Next(), first);
}

TEST(RandomTest, RealsAreUniformInTheHalfOpenInterval) {
  const std::vector<double> values = Draw(std::nullopt, true, 20000);
  int low = 0;
  double sum = 0;
  for (double v : values) {
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    sum += v;
    if (v < 0.1) ++low;
  }
  EXPECT_NEAR(sum / static_cast<double>(values.size()), 0.5, 0.02);
  EXPECT_NEAR(low, 2000, 300);
}

// Leaving graphics sets the text mode that was active before, with a cleared screen; the
// waits in between record the graphics page.
TEST(EmulatedPcTest, LeavingGraphicsRestoresTheTextMode) {
  testing::TempDir dir;
  std::string error;
  HeadlessFrontEnd frontEnd(*ParseKeyScript("a b", error), {dir.Path(), true});
  EmulatedPc pc(PcConfig{.adapter = Adapter::kEga}, frontEnd);
  pc.Console().TextMode(1);
  pc.Console().Write("text");
  int driver = graphics_driver::kDetect;
  int mode = 0;
  pc.Gfx().InitGraph(driver, mode, "");
  ASSERT_EQ(pc.Gfx().GraphResult(), graphics_error::kOk);
  EXPECT_EQ(pc.Display(), DisplayKind::kGraphics);
  pc.Keys().ReadKey();
  pc.Gfx().RestoreCrtMode();
  EXPECT_EQ(pc.Display(), DisplayKind::kText);
  EXPECT_EQ(pc.Console().CurrentMode(), 1);
  EXPECT_EQ(ReadVisibleText(pc).lines[0], std::string(40, ' '));
  pc.Keys().ReadKey();
  ASSERT_EQ(frontEnd.Snapshots().size(), 2U);
  const ScreenSnapshot& chart = frontEnd.Snapshots()[0];
  EXPECT_EQ(chart.kind, DisplayKind::kGraphics);
  EXPECT_EQ(chart.width, pc.Gfx().GetMaxX() + 1);
  EXPECT_EQ(chart.pixels.size(), static_cast<std::size_t>(chart.width * chart.height));
  frontEnd.FinishScreenFiles();
  EXPECT_EQ(std::filesystem::exists(dir.Path() / "0001.png"), PngSupported());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "0002.txt"));
}

// The main screen sets its text mode over the introduction's chart without leaving graphics
// first: the display shows text, and the next mode switch of the graphics shows graphics.
TEST(EmulatedPcTest, ATextModeOverGraphicsShowsTextUntilGraphicsIsSetAgain) {
  HeadlessFrontEnd frontEnd(std::vector<ScriptedKey>{});
  EmulatedPc pc(PcConfig{}, frontEnd);
  int driver = graphics_driver::kDetect;
  int mode = 0;
  pc.Gfx().InitGraph(driver, mode, "");
  ASSERT_EQ(pc.Display(), DisplayKind::kGraphics);
  pc.Console().TextMode(1);
  pc.Console().Write("Hauptschirm");
  EXPECT_EQ(pc.Display(), DisplayKind::kText);
  EXPECT_EQ(ReadVisibleText(pc).lines[0].substr(0, 11), "Hauptschirm");
  pc.Gfx().SetGraphMode(mode);
  EXPECT_EQ(pc.Display(), DisplayKind::kGraphics);
  EXPECT_EQ(pc.Gfx().GraphResult(), graphics_error::kOk);
}

// The text a program leaves on the screen stays readable after it ends; a cleared screen and a
// chart leave nothing.
TEST(EmulatedPcTest, TheLastScreenKeepsItsFilledRowsWithoutTrailingBlanks) {
  HeadlessFrontEnd frontEnd(std::vector<ScriptedKey>{});
  EmulatedPc pc(PcConfig{}, frontEnd);
  pc.Console().TextMode(3);
  EXPECT_EQ(LastScreenText(pc), "");
  pc.Console().GotoXY(3, 2);
  pc.Console().Write(Cp437("Grafik-Fehler: für"));
  pc.Console().GotoXY(1, 4);
  pc.Console().Write("E64");
  EXPECT_EQ(LastScreenText(pc), "  Grafik-Fehler: für\n\nE64\n");
  int driver = graphics_driver::kDetect;
  int mode = 0;
  pc.Gfx().InitGraph(driver, mode, "");
  EXPECT_EQ(LastScreenText(pc), "");
}

}  // namespace
}  // namespace platform
