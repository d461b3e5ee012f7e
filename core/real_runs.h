// Runs of reals side by side in the day image, converted many at a time.
#pragma once

#include <cstdint>
#include <span>

#include "core/day_state.h"

namespace core {

// Writes the 6-byte forms of the values one after the other from out on. Each real is stored as
// eight bytes, the top two 0: they belong to what follows, which must be written afterwards, and
// must lie within the image.
void PutRealRun(std::span<const double> values, std::uint8_t* out);

// A grid of reals hour by hour, element 0 of each hour included: it is written as 0 whatever the
// record holds there.
void PutRealGrid(const HourPlantArray<double>& grid, std::uint8_t* out);

}  // namespace core
