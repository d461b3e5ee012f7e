// The speaker's sound on the host's audio device. The device is opened when a sound starts and
// closed again once the speaker has been quiet for a moment, so that no audio thread runs while
// the program waits for a key. Without an audio device the speaker is silent: the first sound
// says so once, and no device is asked for again. A host with no sound server and no sound card
// is not asked at all, which spares standard error the sound library's own complaints.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>

#include "platform/window/speaker_sound.h"

namespace platform::window {

class SpeakerAudio {
 public:
  SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;
  ~SpeakerAudio();

  void SetTone(int hertz);
  void PlaySweep(const ToneSweep& sweep);
  void RingBell();
  // No audio device could be opened: nothing is heard.
  bool Unavailable() const { return unavailable_; }
  // Closes the device when the speaker has been quiet long enough; otherwise the milliseconds
  // after which to ask again, -1 when the device is closed.
  int CloseWhenQuiet();

 private:
  static void Callback(void* self, Uint8* stream, int length);
  void EnsureOpen();
  void Close();
  void SayUnavailable(const char* reason);

  static constexpr int kSampleRate = 44100;

  SpeakerSound sound_{kSampleRate};
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  bool told_ = false;
  std::uint64_t quietSinceMs_ = 0;  // 0 while sounding
};

}  // namespace platform::window
