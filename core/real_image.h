// The 6-byte real of the day file: byte 0 the biased exponent, bytes 1 to 5 a 39-bit fraction
// (lowest byte first) with the sign in the top bit of byte 5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

inline constexpr std::size_t kRealBytes = 6;
using RealImage = std::array<std::uint8_t, kRealBytes>;

// Rounds the fraction to 39 bits, ties to even. Magnitudes below 2^-128 become 0. The format
// has no infinity and no NaN: magnitudes beyond its largest value (about 1.7e38) and the
// infinities saturate to the largest value with their sign; NaN is stored as 0.
void EncodeReal(double value, std::span<std::uint8_t, kRealBytes> out);
inline RealImage EncodeReal(double value) {
  RealImage out{};
  EncodeReal(value, out);
  return out;
}

// Exact, since every 6-byte real is a double. An exponent byte of 0 reads as 0.0.
double DecodeReal(std::span<const std::uint8_t, kRealBytes> bytes);

}  // namespace core
