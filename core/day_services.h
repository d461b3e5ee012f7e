// What the rules of the day need from outside: random numbers and the speaker.
#pragma once

#include "common/tone_sweep.h"

namespace core {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;  // uniform in [0, 1)
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void NoSound() = 0;
  // Sounds the whole sweep and returns when it is over; its last tone stays on.
  virtual void PlaySweep(const platform::ToneSweep& sweep) = 0;
};

}  // namespace core
