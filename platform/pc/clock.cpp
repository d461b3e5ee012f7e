/*
 * Passes delays to the front end and makes a repeatable random sequence from one 64-bit state.
 */
#include "platform/pc/clock.h"

#include <chrono>

namespace platform {

void EmulatedClock::Delay(int milliseconds) {
  if (milliseconds > 0) frontEnd_.Delay(machine_, milliseconds);
}

void EmulatedRandom::Randomize() {
  if (fixedSeed_) {
    // Each call with a fixed seed starts the same sequence again.
    state_ = *fixedSeed_;
    return;
  }
  state_ = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

double EmulatedRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The upper 53 bits times 2^-53 give a value from 0 up to but excluding 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace platform
