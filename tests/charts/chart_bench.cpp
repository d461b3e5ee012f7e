/*
 * Gives the chart tests an emulated PC for one kind of screen and the means to judge what was
 * drawn. Keys are queued before the chart runs; meanwhile the front end copies the visible page at
 * each key wait, pause and bell, and time passes on its own clock without sleeping. Afterwards a
 * test reads pixels from those copies, or compares a text with the same text drawn alone on a
 * fresh page.
 */
#include "tests/charts/chart_bench.h"

#include <gtest/gtest.h>

#include "charts/chart_primitives.h"
#include "common/cp437.h"

namespace charts_test {
namespace {

Picture Copy(const platform::GraphicsView& view) {
  return {view.width, view.height, {view.pixels.begin(), view.pixels.end()}};
}

}  // namespace

int Picture::At(int x, int y) const {
  // Outside the page the answer is -1, which matches no colour number, so Count and TopOf may be
  // given areas that reach over the edge.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
}

int Picture::Count(int x1, int y1, int x2, int y2, int color) const {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += At(x, y) == color ? 1 : 0;
  }
  return count;
}

int Picture::TopOf(int x, int y1, int y2, int color) const {
  for (int y = y1; y <= y2; ++y) {
    if (At(x, y) == color) return y;
  }
  return -1;
}

void RecordingFrontEnd::WaitForKey(platform::Machine& machine) {
  atKeyWaits_.push_back(Copy(machine.GraphicsScreen()));
  if (keys_.empty()) {
    ADD_FAILURE() << "the program waits for a key that the test does not type";
    // Without a key the program would wait forever; the exception ends it after the failure is
    // noted.
    throw platform::ProgramExit{1};
  }
  machine.PushKey(keys_.front());
  keys_.pop_front();
}

void RecordingFrontEnd::Delay(platform::Machine& machine, int milliseconds) {
  atPauses_.push_back(Copy(machine.GraphicsScreen()));
  pauses_.push_back(milliseconds);
  nowMs_ += milliseconds;
}

void RecordingFrontEnd::Bell(platform::Machine& machine) {
  atBells_.push_back(Copy(machine.GraphicsScreen()));
}

ChartBench::ChartBench(const Screen& s, platform::PcConfig config)
    : screen(s),
      pc(
          [&] {
            config.adapter = s.adapter;
            return config;
          }(),
          frontEnd),
      ctx(pc) {
  platform::Graphics& gfx = pc.Gfx();
  int driver = s.driver;
  int mode = s.mode;
  gfx.InitGraph(driver, mode, "");
  EXPECT_EQ(gfx.GraphResult(), 0) << s.name;
  ctx.display.graphDriver = s.driver;
  ctx.display.graphMode = s.mode;
  // The largest coordinate is divided, not the size: on VGA 639 / 320 = 1.996875 and 349 / 200 =
  // 1.745, so world point (320, 200) is the last pixel.
  ctx.display.xScale = static_cast<double>(gfx.GetMaxX()) / 320.0;
  ctx.display.yScale = static_cast<double>(gfx.GetMaxY()) / 200.0;
  // Leaves text mode in force; a test that draws by itself must call SetGraphMode first.
  gfx.RestoreCrtMode();
  charts::DisplaySettings& d = ctx.display;
  if (s.driver == platform::graphics_driver::kHercMono) {
    d.chartColor1 = d.chartColor2 = d.chartColor3 = 0;
    d.chartBackground = 1;
  } else {
    d.chartColor1 = 1;
    d.chartColor2 = 2;
    d.chartColor3 = 3;
    d.chartBackground = 15;
  }
}

int ChartBench::Stored(int color) const {
  if (screen.driver == platform::graphics_driver::kHercMono) return color != 0 ? 1 : 0;
  return color;
}

Picture ChartBench::TextAlone(int x, int y, std::string_view cp437, int color, int ground) const {
  platform::EmulatedGraphics scratch(screen.adapter, [] {});
  int driver = screen.driver;
  int mode = screen.mode;
  scratch.InitGraph(driver, mode, "");
  if (ground != 0) {
    scratch.SetFillStyle(platform::kSolidFill, ground);
    scratch.Bar(0, 0, screen.width - 1, screen.height - 1);
  }
  scratch.SetColor(color);
  scratch.MoveTo(x, y);
  scratch.OutText(cp437);
  return Copy(scratch.VisualView());
}

Picture ChartBench::Now() const {
  return Copy(pc.GraphicsScreen());
}

void ExpectText(const ChartBench& bench, const Picture& pic, int column, int row,
                const std::string& utf8, int color, int afterChars) {
  const std::string text = platform::Cp437(utf8);
  const int width = 8 * static_cast<int>(text.size());
  // Only the cell is scaled; glyphs stay 8 pixels wide. On VGA column 11 gives 80 * 1.996875,
  // rounded to 160, and 16 characters further on 160 + 128 = 288.
  const int x = charts::ToPixel((column - 1) * 8, bench.ctx.display.xScale) + 8 * afterChars;
  const int y = charts::ToPixel((row - 1) * 8, bench.ctx.display.yScale);
  // On Hercules the chart's ink is 0 on ground 1; a ground of 0 would make the whole page count as
  // ink.
  const int ground = bench.screen.driver == platform::graphics_driver::kHercMono ? 1 : 0;
  const Picture alone = bench.TextAlone(x, y, text, color, ground);
  const int ink = bench.Stored(color);
  int mismatches = 0;
  for (int py = y; py < y + 8; ++py) {
    for (int px = x; px < x + width; ++px) {
      mismatches += (pic.At(px, py) == ink) != (alone.At(px, py) == ink) ? 1 : 0;
    }
  }
  if (text.find_first_not_of(' ') != std::string::npos) {
    EXPECT_GT(alone.Count(x, y, x + width - 1, y + 7, ink), 0) << "the text has ink";
  }
  EXPECT_EQ(mismatches, 0) << "\"" << utf8 << "\" at cell " << column << "," << row;
}

}  // namespace charts_test
