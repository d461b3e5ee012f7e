// The 6-byte real of the day file: byte 0 the biased exponent, bytes 1 to 5 a 39-bit fraction
// (lowest byte first) with the sign in the top bit of byte 5.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace core {

inline constexpr std::size_t kRealBytes = 6;
using RealImage = std::array<std::uint8_t, kRealBytes>;

namespace real_form {

// Both forms keep a hidden leading 1; the double has 52 fraction bits, the 6-byte real 39.
inline constexpr int kFractionBits = 39;
inline constexpr int kDoubleFractionBits = 52;
inline constexpr int kDroppedBits = kDoubleFractionBits - kFractionBits;
inline constexpr int kSignBit = 47;
inline constexpr std::uint64_t kExponentShift = 1023 - 129;  // from the real's bias to the double's
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
inline constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;
// The smallest and the largest magnitude that the real holds: 2^-128 and about 1.7e38. The
// largest has its dropped bits clear, so that rounding keeps it.
inline constexpr double kSmallest = 0x1p-128;
inline constexpr double kLargest = 0x1.fffffffffep126;
inline constexpr auto kSmallestBits = __builtin_bit_cast(std::uint64_t, kSmallest);
inline constexpr auto kLargestBits = __builtin_bit_cast(std::uint64_t, kLargest);
// Added to a magnitude, with the lowest bit that it keeps, to round it and change its bias.
inline constexpr std::uint64_t kRoundingBias =
    (std::uint64_t{1} << (kDroppedBits - 1)) - 1 - (kExponentShift << kDoubleFractionBits);

}  // namespace real_form

// The word of a value whose magnitude does not exceed the largest real: the fraction rounded to
// 39 bits, ties to even, and 0 for magnitudes below 2^-128.
// Only integer operations that the compiler does for two or four values at once in a vector
// register (and, or, shifts, adds), and no jumps: a day image holds 657 reals, and its zeros lie
// among the other values without a pattern.
inline std::uint64_t RealWordInRange(double value) {
  using namespace real_form;
  // The builtin, since the libc++ of the web build has no std::bit_cast.
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const std::uint64_t magnitude = bits & ~kDoubleSign;
  // Adding just under half of the dropped part, and the kept part's lowest bit, rounds to nearest
  // with ties to even; a carry out of the fraction runs on into the exponent, as it must. The
  // same addition moves the exponent from the double's bias to the real's.
  const std::uint64_t rounded = magnitude + kRoundingBias + ((magnitude >> kDroppedBits) & 1);
  const std::uint64_t exponent = rounded >> kDoubleFractionBits;
  const std::uint64_t fraction = (rounded >> (kDroppedBits - 8)) & (kFractionMask << 8);
  const std::uint64_t sign = (bits >> (63 - kSignBit)) & (std::uint64_t{1} << kSignBit);
  // The difference wraps below the smallest magnitude and leaves only then the top bit set.
  const std::uint64_t below = (magnitude - kSmallestBits) >> 63;
  return (exponent | fraction | sign) & (below - 1);
}

// The six bytes of the real as one little-endian word; the two bytes above them are 0. The format
// has no infinity and no NaN: magnitudes beyond its largest value and the infinities saturate to
// the largest value with their sign; NaN is stored as 0.
inline std::uint64_t RealWord(double value) {
  using namespace real_form;
  if (std::isnan(value)) return 0;
  return RealWordInRange(std::fabs(value) > kLargest ? std::copysign(kLargest, value) : value);
}

// The top bit is set when the magnitude lies beyond the largest real or is NaN, where
// RealWordInRange does not give the real's word; or-ed over a run, it tells for the whole run.
inline std::uint64_t BeyondLargest(double value) {
  using namespace real_form;
  const auto magnitude = __builtin_bit_cast(std::uint64_t, std::fabs(value));
  return magnitude + ((std::uint64_t{1} << 63) - 1 - kLargestBits);
}

// Exact, since every 6-byte real is a double. An exponent byte of 0 reads as 0.0.
constexpr double RealFromWord(std::uint64_t word) {
  using namespace real_form;
  const std::uint64_t exponent = word & 0xFF;
  const std::uint64_t bits = ((word << (63 - kSignBit)) & kDoubleSign) |
                             (exponent + kExponentShift) << kDoubleFractionBits |
                             ((word << (kDroppedBits - 8)) & (kFractionMask << kDroppedBits));
  return __builtin_bit_cast(double, bits&(0 - ((0 - exponent) >> 63)));  // 0 for exponent 0
}

// Eight bytes, lowest first, of which a real takes six: the two above it belong to what follows
// it in the image. One access on a little-endian machine.
inline std::uint64_t LoadRealWord(const std::uint8_t* in) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, in, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word; ++i) word |= std::uint64_t{in[i]} << (8 * i);
  }
  return word;
}
inline void StoreRealWord(std::uint8_t* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word; ++i)
      out[i] = static_cast<std::uint8_t>(word >> (8 * i));
  }
}

inline void EncodeReal(double value, std::span<std::uint8_t, kRealBytes> out) {
  const std::uint64_t word = RealWord(value);
  for (std::size_t i = 0; i < kRealBytes; ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}
inline RealImage EncodeReal(double value) {
  RealImage out{};
  EncodeReal(value, out);
  return out;
}

inline double DecodeReal(std::span<const std::uint8_t, kRealBytes> bytes) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kRealBytes; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return RealFromWord(word);
}

}  // namespace core
