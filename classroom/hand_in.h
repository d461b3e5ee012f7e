// The check of a handed-in day: a whole record that the core decodes, a day that the simulator
// can produce with its built-in tables (the evaluation's checks), played with the round's seed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/day_state.h"

namespace classroom {

// The HTTP status of a checked hand-in: 200 taken, 400 refused, 413 too large.
struct HandInCheck {
  int status = 200;
  std::string message;  // German, for a refused record
  core::DayState day{};
};

HandInCheck CheckHandIn(std::span<const std::uint8_t> image, std::uint64_t seed);

// The day as the simulator sets it up with this seed, after its hour 0, its reals as a record
// holds them.
core::DayState StartOfRoundDay(std::uint64_t seed);

}  // namespace classroom
