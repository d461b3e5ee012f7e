// The 6-byte real of the day file: byte 0 the biased exponent e, bytes 1 to 5 a 39-bit fraction
// f (lowest byte first) with the sign s in the top bit of byte 5. Its value is 0 when e is 0,
// else (-1)^s × 2^(e - 129) × (1 + f / 2^39).
#pragma once

#include <array>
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
inline constexpr int kBias = 129;
inline constexpr int kDoubleBias = 1023;
inline constexpr int kLargestExponent = 255;
inline constexpr int kDoubleSpecialExponent = 0x7FF;  // infinities and NaN

inline constexpr std::uint64_t Bit(int n) {
  return std::uint64_t{1} << n;
}

inline void Pack(int exponent, std::uint64_t fraction, bool negative,
                 std::span<std::uint8_t, kRealBytes> out) {
  const std::uint64_t word =
      static_cast<std::uint64_t>(exponent) | (fraction << 8) | (negative ? Bit(47) : 0);
  for (std::size_t i = 0; i < kRealBytes; ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

}  // namespace real_form

// Rounds the fraction to 39 bits, ties to even. Magnitudes below 2^-128 become 0. The format
// has no infinity and no NaN: magnitudes beyond its largest value (about 1.7e38) and the
// infinities saturate to the largest value with their sign; NaN is stored as 0.
inline void EncodeReal(double value, std::span<std::uint8_t, kRealBytes> out) {
  using namespace real_form;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const auto doubleExponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  const std::uint64_t doubleFraction = bits & (Bit(kDoubleFractionBits) - 1);
  const bool special = doubleExponent == kDoubleSpecialExponent;
  int exponent = doubleExponent - kDoubleBias + kBias;
  if ((special && doubleFraction != 0) || exponent < 1) {
    Pack(0, 0, false, out);  // NaN, zero and magnitudes below 2^-128
    return;
  }
  // The significand with its hidden 1, rounded to 40 bits: to nearest, ties to even.
  std::uint64_t significand = (doubleFraction | Bit(kDoubleFractionBits)) >> kDroppedBits;
  const std::uint64_t dropped = doubleFraction & (Bit(kDroppedBits) - 1);
  const std::uint64_t half = Bit(kDroppedBits - 1);
  if (dropped > half || (dropped == half && (significand & 1) != 0)) ++significand;
  if (significand == Bit(kFractionBits + 1)) {  // rounded up to the next power of two
    significand >>= 1;
    ++exponent;
  }
  if (special || exponent > kLargestExponent) {
    Pack(kLargestExponent, Bit(kFractionBits) - 1, negative, out);  // saturated
    return;
  }
  Pack(exponent, significand & (Bit(kFractionBits) - 1), negative, out);
}

inline RealImage EncodeReal(double value) {
  RealImage out{};
  EncodeReal(value, out);
  return out;
}

// Exact, since every 6-byte real is a double. An exponent byte of 0 reads as 0.0.
inline double DecodeReal(std::span<const std::uint8_t, kRealBytes> bytes) {
  using namespace real_form;
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (std::size_t i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  const std::uint64_t exponent = std::uint64_t{bytes[0]} + std::uint64_t{kDoubleBias - kBias};
  const std::uint64_t sign = (bytes[5] & 0x80) != 0 ? Bit(63) : 0;
  const std::uint64_t bits = sign | (exponent << kDoubleFractionBits) | (fraction << kDroppedBits);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace core
