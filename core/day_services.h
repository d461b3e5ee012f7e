// What the rules of the day need from outside: random numbers and the speaker with its delay.
#pragma once

namespace core {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double Next() = 0;  // uniform in [0, 1)
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void Sound(int hertz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(int milliseconds) = 0;
};

}  // namespace core
