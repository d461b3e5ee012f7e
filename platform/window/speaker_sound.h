// The PC speaker as sound samples: the tone the program switched on, or a sweep of tones, and
// the bell over it, as a square wave. The program's thread sets the tone and rings the bell; the
// audio thread fills its buffers from a few atomic values and never waits for the program. Only
// a sweep is handed over while the audio side is held still (the audio device locked).
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "common/tone_sweep.h"

namespace platform::window {

inline constexpr int kBellMs = 150;
inline constexpr std::int16_t kSpeakerAmplitude = 6000;

class SpeakerSound {
 public:
  explicit SpeakerSound(int sampleRate) : sampleRate_(sampleRate) {}

  // The program's side. A tone set ends a sweep.
  void SetTone(int hertz) {
    hertz_.store(hertz > 0 ? hertz : 0, std::memory_order_release);
    toneChanges_.fetch_add(1, std::memory_order_acq_rel);
  }
  // Plays the sweep from the next sample on; its last tone stays on. Only while Fill does not
  // run.
  void StartSweep(const ToneSweep& sweep);
  void RingBell() { bellsRung_.fetch_add(1, std::memory_order_acq_rel); }
  bool ToneOn() const { return hertz_.load(std::memory_order_acquire) != 0; }
  // A bell has not been played to its end.
  bool BellRinging() const {
    return bellsPlayed_.load(std::memory_order_acquire) !=
           bellsRung_.load(std::memory_order_acquire);
  }

  // The audio side: the next samples, continuing the wave of the last call. A bell plays
  // kBellHertz for kBellMs and then the tone or the sweep again; tones the samples cannot carry
  // (at or above half the sample rate) are silence.
  void Fill(std::span<std::int16_t> samples);

 private:
  int ToneNow();

  const int sampleRate_;
  std::atomic<int> hertz_{0};
  std::atomic<unsigned> bellsRung_{0};
  std::atomic<unsigned> bellsPlayed_{0};
  std::atomic<unsigned> toneChanges_{0};
  // The sweep, set by StartSweep; it plays while no tone has been set since.
  SweepName sweepName_ = SweepName::kSiren;
  std::vector<ToneRamp> sweepRamps_;
  unsigned sweepToneChanges_ = 0;
  std::int64_t sweepSamplesLeft_ = 0;
  std::int64_t sweepSample_ = 0;
  // Owned by the audio side.
  unsigned bellsStarted_ = 0;
  int bellSamplesLeft_ = 0;
  double phase_ = 0;  // of the current period, 0 to 1
};

}  // namespace platform::window
