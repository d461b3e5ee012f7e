// A small emulated PC for the chart tests: a front end that plays a list of keys and keeps a
// copy of the visible graphics page whenever the program pauses or waits for a key, and a
// program context whose display is set up for one adapter as the start-up leaves it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/emulated_graphics.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/front_end.h"
#include "ui/program_context.h"

namespace charts_test {

// A copy of the visible graphics page.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  int At(int x, int y) const;
  // Pixels of colour in the rectangle, corners included.
  int Count(int x1, int y1, int x2, int y2, int color) const;
  // The smallest y in column x that has the colour within rows y1..y2; -1 when none.
  int TopOf(int x, int y1, int y2, int color) const;
  bool operator==(const Picture&) const = default;
};

class RecordingFrontEnd final : public platform::FrontEnd {
 public:
  void Type(platform::KeyPress key) { keys_.push_back(key); }

  void WaitForKey(platform::Machine& machine) override;
  void PollKeys(platform::Machine&) override {}
  void Delay(platform::Machine& machine, int milliseconds) override;
  std::int64_t NowMs() const override { return nowMs_; }
  void Bell(platform::Machine& machine) override;
  void SpeakerChanged(platform::Machine&, int) override {}
  void SpeakerSweep(platform::Machine&, const platform::ToneSweep&) override {}

  // The visible page at each wait for a key, each pause and each bell, in order.
  const std::vector<Picture>& AtKeyWaits() const { return atKeyWaits_; }
  const std::vector<Picture>& AtPauses() const { return atPauses_; }
  const std::vector<Picture>& AtBells() const { return atBells_; }
  const std::vector<int>& Pauses() const { return pauses_; }
  int Bells() const { return static_cast<int>(atBells_.size()); }

 private:
  std::deque<platform::KeyPress> keys_;
  std::vector<Picture> atKeyWaits_;
  std::vector<Picture> atPauses_;
  std::vector<Picture> atBells_;
  std::vector<int> pauses_;
  std::int64_t nowMs_ = 0;
};

// The screens of the charts: driver, mode and the colour column that the set-up chooses.
struct Screen {
  const char* name;
  platform::Adapter adapter;
  int driver;
  int mode;
  int width;
  int height;
};

inline constexpr Screen kVga{"VGA", platform::Adapter::kVga, 9, 1, 640, 350};
inline constexpr Screen kCga{"CGA", platform::Adapter::kCga, 1, 2, 320, 200};
inline constexpr Screen kHercules{"Hercules", platform::Adapter::kHerc, 7, 0, 720, 348};
inline constexpr Screen kScreens[] = {kVga, kCga, kHercules};

class ChartBench {
 public:
  explicit ChartBench(const Screen& screen, platform::PcConfig config = {});

  // Colour numbers as the page holds them: on the monochrome adapters every colour but 0 is 1.
  int Stored(int color) const;
  // A text drawn alone at a pixel position on a page of the same mode filled with ground.
  Picture TextAlone(int x, int y, std::string_view cp437, int color, int ground = 0) const;
  // The visible page now.
  Picture Now() const;

  const Screen screen;
  RecordingFrontEnd frontEnd;
  platform::EmulatedPc pc;
  ui::ProgramContext ctx;
};

// The ink of color where a text stands is exactly that of the text drawn alone. The text starts
// at a text cell, or afterChars glyphs of 8 pixels right of it when it continues another text.
void ExpectText(const ChartBench& bench, const Picture& pic, int column, int row,
                const std::string& utf8, int color, int afterChars = 0);

}  // namespace charts_test
