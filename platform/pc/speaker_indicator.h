// What the speaker does, as a short text for the front ends that show it where it cannot be
// heard (a terminal, a muted window): the name of the sound while a tone is on, and a short
// flash for the bell. It is shown outside the PC's screen, never in one of its cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/tone_sweep.h"

namespace platform {

// How long the bell's flash stays.
inline constexpr int kBellFlashMs = 400;

class SpeakerIndicator {
 public:
  // The tone switched on (hertz > 0), which ends a sweep, or off.
  void ToneChanged(int hertz);
  // A sweep starts; it sounds until the tone is switched off.
  void SweepStarted(SweepName name);
  void BellRung(std::int64_t nowMs);

  // What to show at nowMs; empty while the speaker is quiet.
  std::u32string_view TextAt(std::int64_t nowMs) const;
  // Milliseconds from nowMs until the text changes by itself (the bell's flash ends); -1 when
  // it stays as it is until the next call.
  int MsUntilChange(std::int64_t nowMs) const;

 private:
  enum class Sound { kNone, kTone, kSiren };
  Sound sound_ = Sound::kNone;
  std::int64_t bellEndsMs_ = 0;
  bool bellRung_ = false;
};

}  // namespace platform
