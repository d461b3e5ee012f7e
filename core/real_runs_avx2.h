// The conversion of runs of reals with AVX2, four at a time, for x86-64 processors that have it.
// The conversions are compiled for AVX2 alone, and are called only where ProcessorHasAvx2.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define KV_REAL_RUNS_AVX2 1
#else
#define KV_REAL_RUNS_AVX2 0
#endif

#if KV_REAL_RUNS_AVX2
namespace core::avx2 {

bool ProcessorHasAvx2();

// As the portable conversion, for a run of at least one value. Writes the six bytes of every
// real and may write the two after the last as 0. Gives false, and leaves the bytes undefined,
// when a magnitude lies beyond the largest real or is NaN: such a run needs saturation.
bool PutRealsInRange(const double* values, std::size_t count, std::uint8_t* out);

// Reads count reals, and may read the two bytes after the last.
void TakeReals(const std::uint8_t* in, std::size_t count, double* values);

}  // namespace core::avx2
#endif
