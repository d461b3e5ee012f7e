/*
 * Turns the tone, sweep and bell state into square-wave samples. Fill picks up new bells once per
 * buffer and asks ToneNow for the frequency of each sample. A bell outranks a sweep, and a sweep
 * the plain tone.
 */
#include "platform/window/speaker_sound.h"

#include "platform/pc/speaker.h"

namespace platform::window {

void SpeakerSound::StartSweep(const ToneSweep& sweep) {
  SetTone(SweepToneAt(sweep, SweepDurationMs(sweep)));
  sweepName_ = sweep.name;
  sweepRamps_.assign(sweep.ramps.begin(), sweep.ramps.end());
  // Read after SetTone has raised the count; the older value would make ToneNow end the sweep at
  // once.
  sweepToneChanges_ = toneChanges_.load(std::memory_order_acquire);
  sweepSamplesLeft_ = SweepDurationMs(sweep) * sampleRate_ / 1000;
  sweepSample_ = 0;
}

int SpeakerSound::ToneNow() {
  if (sweepSamplesLeft_ > 0 && toneChanges_.load(std::memory_order_acquire) != sweepToneChanges_) {
    sweepSamplesLeft_ = 0;
  }
  // The sweep goes on under the bell, so that it ends on time.
  const bool sweeping = sweepSamplesLeft_ > 0;
  int hertz = 0;
  if (sweeping) {
    --sweepSamplesLeft_;
    hertz = SweepToneAt({sweepName_, sweepRamps_}, sweepSample_++ * 1000 / sampleRate_);
  }
  if (bellSamplesLeft_ > 0) {
    if (--bellSamplesLeft_ == 0) bellsPlayed_.store(bellsStarted_, std::memory_order_release);
    return kBellHertz;
  }
  return sweeping ? hertz : hertz_.load(std::memory_order_acquire);
}

void SpeakerSound::Fill(std::span<std::int16_t> samples) {
  const unsigned rung = bellsRung_.load(std::memory_order_acquire);
  if (rung != bellsStarted_) {
    bellsStarted_ = rung;
    // Rings since the last buffer merge into one full-length bell, 6615 samples at 44100 Hz.
    bellSamplesLeft_ = static_cast<int>(static_cast<long>(sampleRate_) * kBellMs / 1000);
  }
  for (std::int16_t& sample : samples) {
    const int hertz = ToneNow();
    if (hertz <= 0 || 2 * hertz >= sampleRate_) {
      // Silence resets the wave, so the next tone begins at the start of its period.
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
