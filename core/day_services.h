// What the rules of the day need from outside: random numbers and the speaker.
#pragma once

#include <span>

#include "common/tone_sweep.h"

namespace core {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;  // uniform in [0, 1)
  // A rule that knows how many numbers it draws asks for them at once: a source whose numbers
  // are one sequence fills draws with the next ones in turn, as Next would give them, and
  // returns true. By default it returns false, and the rule draws each number through Next
  // when it uses it.
  virtual bool DrawAhead(std::span<double> /*draws*/) { return false; }
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void NoSound() = 0;
  // Sounds the whole sweep and returns when it is over; its last tone stays on.
  virtual void PlaySweep(const platform::ToneSweep& sweep) = 0;
};

}  // namespace core
