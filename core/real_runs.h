// Runs of reals side by side in the day image, converted many at a time.
#pragma once

#include <cstdint>
#include <span>

#include "core/day_state.h"

namespace core {

// How runs are converted: with integer operations that every processor has, or four at a time
// with AVX2 on the x86-64 processors that have it. Both give the same bytes and the same values.
// The functions below take only a conversion that CanConvert accepts.
enum class RealConversion { kPortable, kAvx2 };

bool CanConvert(RealConversion conversion);
// The fastest conversion that this processor has.
RealConversion FastestRealConversion();

// Writes the 6-byte forms of the values one after the other from out on. The two bytes after the
// last real may be written as 0: they belong to what follows, which must be written afterwards,
// and must lie within the image.
void PutRealRun(std::span<const double> values, std::uint8_t* out, RealConversion conversion);

// A grid of reals hour by hour, element 0 of each hour included: it is written as 0 whatever the
// record holds there.
void PutRealGrid(const HourPlantArray<double>& grid, std::uint8_t* out, RealConversion conversion);

// Reads the reals of a run into values. The two bytes after the last real may be read, and must
// lie within the image.
void TakeRealRun(const std::uint8_t* in, std::span<double> values, RealConversion conversion);

// A grid hour by hour; element 0 of each hour is read as 0 whatever the image holds there.
void TakeRealGrid(const std::uint8_t* in, HourPlantArray<double>& grid, RealConversion conversion);

}  // namespace core
