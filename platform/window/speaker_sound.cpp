#include "platform/window/speaker_sound.h"

#include "platform/speaker.h"

namespace platform::window {

int SpeakerSound::ToneNow() {
  if (bellSamplesLeft_ > 0) {
    if (--bellSamplesLeft_ == 0) bellsPlayed_.store(bellsStarted_, std::memory_order_release);
    return kBellHertz;
  }
  return hertz_.load(std::memory_order_acquire);
}

void SpeakerSound::Fill(std::span<std::int16_t> samples) {
  const unsigned rung = bellsRung_.load(std::memory_order_acquire);
  if (rung != bellsStarted_) {
    bellsStarted_ = rung;
    bellSamplesLeft_ = static_cast<int>(static_cast<long>(sampleRate_) * kBellMs / 1000);
  }
  for (std::int16_t& sample : samples) {
    const int hertz = ToneNow();
    if (hertz <= 0 || 2 * hertz >= sampleRate_) {
      phase_ = 0;
      sample = 0;
      continue;
    }
    phase_ += static_cast<double>(hertz) / sampleRate_;
    if (phase_ >= 1) phase_ -= 1;
    sample = phase_ < 0.5 ? kSpeakerAmplitude : static_cast<std::int16_t>(-kSpeakerAmplitude);
  }
}

}  // namespace platform::window
