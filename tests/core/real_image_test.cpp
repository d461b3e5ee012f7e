#include "core/real_image.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
