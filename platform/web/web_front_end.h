// The front end in a web page: the screen on a canvas, keys from the page's keydown events and
// the speaker through Web Audio, with its indicator beside the screen. The program's blocking
// calls (read key, delay) suspend it until the page has a key or the time has passed, so a wait
// for a key takes no processor time. On the page's virtual clock the pauses pass at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"
#include "platform/pc/speaker_indicator.h"
#include "platform/picture/screen_picture.h"

namespace platform::web {

class WebFrontEnd final : public FrontEnd {
 public:
  WebFrontEnd();

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine) override;
  void Delay(Machine& machine, int milliseconds) override;
  std::int64_t NowMs() const override;
  void Bell(Machine& machine) override;
  void SpeakerChanged(Machine& machine, int hertz) override;
  void SpeakerSweep(Machine& machine, const ToneSweep& sweep) override;

 private:
  // Brings the canvas and the speaker's indicator up to date with the emulated PC.
  void Show(const Machine& machine);
  void TakeKeys(Machine& machine);
  // How long a wait may last before the screen or the indicator changes by itself; -1: none.
  int MsUntilChange() const;

  SpeakerIndicator speaker_;
  std::u32string speakerText_;
  window::RgbImage picture_;
  std::vector<std::uint32_t> canvas_;
  int canvasWidth_ = 0;
  bool blinking_ = false;
  std::string screenText_;
  double startMs_ = 0;
  double yieldedAtMs_ = 0;
};

}  // namespace platform::web
