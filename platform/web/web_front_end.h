// The front end in a web page: the screen on a canvas, keys from the page's keydown events, the
// speaker through Web Audio and drive C: kept in the browser's storage. The program's blocking
// calls (read key, delay) suspend it until the page has a key or the time has passed, so a wait
// for a key takes no processor time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"
#include "platform/picture/screen_picture.h"

namespace platform::web {

class WebFrontEnd final : public FrontEnd {
 public:
  // driveC: the directory of drive C:, which the page keeps in the browser's storage.
  explicit WebFrontEnd(std::filesystem::path driveC);

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine) override;
  void Delay(Machine& machine, int milliseconds) override;
  std::int64_t NowMs() const override;
  void Bell(Machine& machine) override;
  void SpeakerChanged(Machine& machine, int hertz) override;
  void SpeakerSweep(Machine& machine, const ToneSweep& sweep) override;

  // Brings drive C: in the browser's storage up to date when the program changed it.
  void PersistDrive();

 private:
  // Brings the canvas up to date with the emulated screen.
  void Show(const Machine& machine);
  void TakeKeys(Machine& machine);

  std::filesystem::path driveC_;
  std::string driveState_;  // the names, sizes and times of C:'s files when last kept
  window::RgbImage picture_;
  std::vector<std::uint32_t> canvas_;
  int canvasWidth_ = 0;
  bool blinking_ = false;
  std::string screenText_;
  double startMs_ = 0;
  double yieldedAtMs_ = 0;
};

}  // namespace platform::web
