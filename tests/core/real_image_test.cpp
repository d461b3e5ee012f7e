#include "core/real_image.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using core::DecodeReal;
using core::EncodeReal;
using core::RealImage;

struct RealCase {
  double value;
  RealImage bytes;
};

const double kLargest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kInf = std::numeric_limits<double>::infinity();

TEST(RealImage, EncodesToTheFileForm) {
  const RealCase cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {2.0, {0x82, 0, 0, 0, 0, 0}},
      {3000.0, {0x8C, 0, 0, 0, 0x80, 0x3B}},
      {-70.0, {0x87, 0, 0, 0, 0, 0x8C}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {0.0, {0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0}},
      // smallest magnitude the form holds, and below it
      {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
      {-std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0x80}},
      {std::ldexp(1.999, -129), {0, 0, 0, 0, 0, 0}},
      {1e-300, {0, 0, 0, 0, 0, 0}},
      // fraction rounded to 39 bits: ties to even, carry into the exponent
      {1.0 + std::ldexp(1.0, -40), {0x81, 0, 0, 0, 0, 0}},
      {1.0 + std::ldexp(3.0, -40), {0x81, 0x02, 0, 0, 0, 0}},
      {1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52), {0x81, 0x01, 0, 0, 0, 0}},
      {2.0 - std::ldexp(1.0, -52), {0x82, 0, 0, 0, 0, 0}},
      // no infinity or NaN in the form: saturated, NaN as 0
      {kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {1e39, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {std::nextafter(kLargest, kInf), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {kInf, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-kInf, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0}},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(EncodeReal(c.value), c.bytes) << c.value;
  }
}

TEST(RealImage, DecodesTheFileForm) {
  const RealCase cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {3000.0, {0x8C, 0, 0, 0, 0x80, 0x3B}},
      {-70.0, {0x87, 0, 0, 0, 0, 0x8C}},
      {0.0, {0, 0xFF, 0x12, 0x34, 0x56, 0xFF}},  // exponent 0 is 0 whatever follows
      {0.0, {0, 0, 0, 0, 0, 0x80}},
      {kLargest, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0x80}},
      {1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(DecodeReal(c.bytes), c.value) << c.value;
  }
}

// Every value with at most 40 significant bits in the range of the form comes back exactly;
// any other value comes back correctly rounded.
TEST(RealImage, RoundTrips) {
  std::mt19937_64 generator(7);
  for (int i = 0; i < 20000; ++i) {
    const auto significand = static_cast<double>((generator() >> 24) | (std::uint64_t{1} << 39));
    const int exponent = static_cast<int>(generator() % 250) - 166;
    const double sign = generator() % 2 == 0 ? 1.0 : -1.0;
    const double exact = sign * std::ldexp(significand, exponent);
    ASSERT_EQ(DecodeReal(EncodeReal(exact)), exact);

    const double any = sign * std::ldexp(static_cast<double>(generator() >> 11), -40);
    ASSERT_LE(std::fabs(DecodeReal(EncodeReal(any)) - any), std::ldexp(std::fabs(any), -40));
  }
  for (int whole = -40000; whole <= 40000; ++whole) {
    ASSERT_EQ(DecodeReal(EncodeReal(whole)), whole);
  }
}

// The value that the file form must hold for x, worked out with the floating-point unit: the
// significand rounded to 40 bits by nearbyint (to nearest, ties to even), and the form's range.
double Expected(double x) {
  if (std::isnan(x) || std::fabs(x) < std::ldexp(1.0, -128)) return 0.0;
  int exponent = 0;
  const double significand = std::frexp(x, &exponent);  // magnitude in [0.5, 1)
  const double rounded = std::ldexp(std::nearbyint(std::ldexp(significand, 40)), exponent - 40);
  return std::fabs(rounded) > kLargest ? std::copysign(kLargest, x) : rounded;
}

// Any bit pattern of a double, over the whole range and with the dropped bits at and around the
// half-way point, comes back as the reference says.
TEST(RealImage, RoundsEveryDoubleAsTheReferenceDoes) {
  std::mt19937_64 generator(11);
  const std::uint64_t droppedPatterns[] = {0x0000, 0x0FFF, 0x1000, 0x1001, 0x1FFF};
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = generator();
    if (i % 2 == 0) bits = (bits & ~std::uint64_t{0x1FFF}) | droppedPatterns[i / 2 % 5];
    if (i % 4 == 1) {  // exponents around the ends of the form's range
      const std::uint64_t exponent = (i / 4 % 2 == 0 ? 892 : 1147) + generator() % 5;
      bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | exponent << 52;
    }
    const double x = std::bit_cast<double>(bits);
    const double expected = Expected(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(DecodeReal(EncodeReal(x))),
              std::bit_cast<std::uint64_t>(expected == 0.0 ? 0.0 : expected))
        << std::hexfloat << x;
  }
}

}  // namespace
