// The clock and the random numbers of the emulated PC. Delays pass on the front end's clock, so
// a headless run lets them pass at once.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

class EmulatedClock final : public Clock {
 public:
  EmulatedClock(Machine& machine, FrontEnd& frontEnd) : machine_(machine), frontEnd_(frontEnd) {}

  void Delay(int milliseconds) override;
  std::int64_t NowMs() const override { return frontEnd_.NowMs(); }

 private:
  Machine& machine_;
  FrontEnd& frontEnd_;
};

// SplitMix64 with 53-bit reals: the same sequence for a seed on every host. Before Randomize the
// seed is the fixed seed, or 0.
class EmulatedRandom final : public Random {
 public:
  explicit EmulatedRandom(std::optional<std::uint64_t> fixedSeed)
      : fixedSeed_(fixedSeed), state_(fixedSeed.value_or(0)) {}

  void Randomize() override;
  double Next() override;

 private:
  std::optional<std::uint64_t> fixedSeed_;
  std::uint64_t state_;
};

}  // namespace platform
