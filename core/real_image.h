// The 6-byte real of the day file: byte 0 the biased exponent, bytes 1 to 5 a 39-bit fraction
// (lowest byte first) with the sign in the top bit of byte 5.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
inline constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << kDoubleFractionBits;
// The smallest and the largest double magnitude that the real holds: 2^-128 and about 1.7e38.
inline constexpr std::uint64_t kSmallestMagnitude = (kExponentShift + 1) << kDoubleFractionBits;
inline constexpr std::uint64_t kLargestMagnitude =
    (kExponentShift + 255) << kDoubleFractionBits | kFractionMask << kDroppedBits;

}  // namespace real_form

// The six bytes of the real as one little-endian word. The fraction is rounded to 39 bits, ties
// to even. Magnitudes below 2^-128 become 0. The format has no infinity and no NaN: magnitudes
// beyond its largest value and the infinities saturate to the largest value with their sign;
// NaN is stored as 0. Word operations without jumps: a day image holds 657 reals, its zeros lie
// among the other values without a pattern, and a mispredicted jump costs more than a conversion.
constexpr std::uint64_t RealWord(double value) {
  using namespace real_form;
  // The builtin, since the libc++ of the web build has no std::bit_cast.
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const std::uint64_t magnitude = bits & ~kDoubleSign;
  // The largest value has its dropped bits clear, so that rounding keeps it.
  const std::uint64_t clamped = std::min(magnitude, kLargestMagnitude);
  // Adding just under half of the dropped part, and the kept part's lowest bit, rounds to nearest
  // with ties to even; a carry out of the fraction runs on into the exponent, as it must.
  const std::uint64_t rounded =
      clamped + ((std::uint64_t{1} << (kDroppedBits - 1)) - 1) + ((clamped >> kDroppedBits) & 1);
  const std::uint64_t exponent = (rounded >> kDoubleFractionBits) - kExponentShift;
  const std::uint64_t fraction = (rounded >> (kDroppedBits - 8)) & (kFractionMask << 8);
  const std::uint64_t sign = (bits >> (63 - kSignBit)) & (std::uint64_t{1} << kSignBit);
  // Zero, NaN and what lies below 2^-128 give 0: the difference from the smallest magnitude
  // wraps below it, and the difference to the infinity above it.
  const std::uint64_t aboveSmallest = magnitude - kSmallestMagnitude;
  const std::uint64_t outside =
      (aboveSmallest | (kDoubleInfinity - kSmallestMagnitude - aboveSmallest)) >> 63;
  return (exponent | fraction | sign) & (outside - 1);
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
