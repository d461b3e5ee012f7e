/*
 * Converts between a double and its 6-byte form by moving bit fields, without floating-point
 * arithmetic. EncodeReal splits the double, rounds its significand and passes the parts to Pack,
 * which lays out the bytes. DecodeReal widens the same fields again and needs no rounding.
 */
#include "core/real_image.h"

namespace core {
namespace {

// Both forms keep a hidden leading 1; the double has 52 fraction bits, the 6-byte real 39.
constexpr int kFractionBits = 39;
constexpr int kDoubleFractionBits = 52;
constexpr int kDroppedBits = kDoubleFractionBits - kFractionBits;
constexpr int kExponentBias = 129;
constexpr int kDoubleExponentBias = 1023;
constexpr int kLargestExponent = 255;
constexpr int kDoubleSpecialExponent = 0x7FF;  // infinities and NaN

constexpr std::uint64_t Bit(int n) {
  return std::uint64_t{1} << n;
}
constexpr std::uint64_t kFractionMask = Bit(kFractionBits) - 1;
constexpr std::uint64_t kDoubleFractionMask = Bit(kDoubleFractionBits) - 1;
constexpr std::uint64_t kDroppedMask = Bit(kDroppedBits) - 1;
constexpr std::uint64_t kHalfDropped = Bit(kDroppedBits - 1);

// The exponent must lie in 0..255 and the fraction below 2^39, or they would spill into the
// neighbouring fields: bits 0 to 7, 8 to 46, and 47 for the sign.
void Pack(int exponent, std::uint64_t fraction, bool negative,
          std::span<std::uint8_t, kRealBytes> out) {
  const std::uint64_t word =
      static_cast<std::uint64_t>(exponent) | (fraction << 8) | (negative ? Bit(47) : 0);
  for (std::size_t i = 0; i < kRealBytes; ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

}  // namespace

void EncodeReal(double value, std::span<std::uint8_t, kRealBytes> out) {
  // The builtin, since the libc++ of the web build has no std::bit_cast.
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const bool negative = (bits >> 63) != 0;
  const auto doubleExponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  const bool special = doubleExponent == kDoubleSpecialExponent;
  // For 1.0 this is 1023 - 1023 + 129 = 129. Subnormal doubles come out at -894 and so are stored
  // as zero.
  int exponent = doubleExponent - kDoubleExponentBias + kExponentBias;
  if ((special && (bits & kDoubleFractionMask) != 0) || exponent < 1) {
    Pack(0, 0, false, out);  // NaN, zero and magnitudes below 2^-128
    return;
  }
  // Round the significand, hidden bit included, to 40 bits: to nearest, ties to even.
  std::uint64_t significand =
      ((bits & kDoubleFractionMask) | Bit(kDoubleFractionBits)) >> kDroppedBits;
  const std::uint64_t dropped = bits & kDroppedMask;
  if (dropped > kHalfDropped || (dropped == kHalfDropped && (significand & 1) != 0)) {
    ++significand;
  }
  // A carry out of an all-ones significand leaves 2^40, so halving it loses nothing. The exponent
  // may thereby go from 255 to 256, so the range is tested only afterwards.
  if (significand == Bit(kFractionBits + 1)) {
    significand >>= 1;
    ++exponent;
  }
  if (special || exponent > kLargestExponent) {
    Pack(kLargestExponent, kFractionMask, negative, out);  // saturated
    return;
  }
  Pack(exponent, significand & kFractionMask, negative, out);
}

double DecodeReal(std::span<const std::uint8_t, kRealBytes> bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (std::size_t i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  // Exponent bytes 1..255 give 895..1149, so the result is a normal double.
  const std::uint64_t doubleExponent = bytes[0] - kExponentBias + kDoubleExponentBias;
  const std::uint64_t sign = (bytes[5] & 0x80) != 0 ? Bit(63) : 0;
  return __builtin_bit_cast(
      double, sign | (doubleExponent << kDoubleFractionBits) | (fraction << kDroppedBits));
}

}  // namespace core
