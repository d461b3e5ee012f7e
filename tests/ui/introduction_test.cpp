/*
 * Runs ShowIntroduction on a chart bench with keys typed beforehand, then checks the picture, the
 * day's state and how often a key was waited for. The number of waits shows which keys end the
 * introduction and which are passed over.
 */
#include "ui/introduction.h"

#include <gtest/gtest.h>

#include "platform/headless/key_script.h"
#include "tests/charts/chart_bench.h"

namespace charts_test {
namespace {

constexpr platform::KeyPress kRight{0, 77};

TEST(ShowIntroduction, ShowsTheWholeTypicalDayAndStaysOnScreen) {
  ChartBench bench(kVga);
  core::DayState& day = bench.ctx.day;
  // Hour and outputs start away from zero so that their resetting can be seen afterwards.
  day.hour = 5;
  for (int i = 0; i <= 24; ++i) {
    day.demand[i] = 1000;
    day.totalOutput[i] = 900;
  }
  // Twice the demand of the other hours, so the curve's end at hour 24 has a height of its own.
  day.demand[24] = 2000;
  for (platform::KeyPress key : {platform::PlainKey('x'), platform::KeyPress{0, 35}, kRight}) {
    bench.frontEnd.Type(key);
  }
  ui::ShowIntroduction(bench.ctx);

  EXPECT_EQ(bench.frontEnd.AtKeyWaits().size(), 3u) << "x and Alt-H are passed over";
  EXPECT_EQ(day.hour, 0);
  for (int i = 0; i <= 24; ++i) EXPECT_EQ(day.totalOutput[i], 0.0) << i;
  EXPECT_EQ(bench.pc.Display(), platform::DisplayKind::kGraphics);
  const Picture pic = bench.Now();
  // Hour 24 at pixel 599; 2000 MW at N(70 * 1.745) = 122.
  EXPECT_EQ(pic.At(599, 122), 1) << "the curve reaches hour 24";
  ExpectText(bench, pic, 11, 2, " Typischer Verlauf einer Tageslastkurve ", 2);
  EXPECT_EQ(bench.frontEnd.Pauses().size(), 0u);
}

TEST(ShowIntroduction, EndsOnLowerOrUpperMOrRight) {
  for (platform::KeyPress key : {platform::PlainKey('m'), platform::PlainKey('M'), kRight}) {
    ChartBench bench(kCga);
    bench.frontEnd.Type(key);
    ui::ShowIntroduction(bench.ctx);
    // A single wait means that this key alone was enough to leave.
    EXPECT_EQ(bench.frontEnd.AtKeyWaits().size(), 1u) << int(key.ascii) << "/" << int(key.scan);
  }
}

}  // namespace
}  // namespace charts_test
