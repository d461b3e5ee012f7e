#include "core/real_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/real_image.h"

namespace {

using core::RealConversion;

std::vector<RealConversion> Conversions() {
  std::vector<RealConversion> conversions;
  for (const RealConversion c : {RealConversion::kPortable, RealConversion::kAvx2}) {
    if (core::CanConvert(c)) conversions.push_back(c);
  }
  return conversions;
}

// Doubles of every kind: zeros among them, in the range of the form with the dropped bits at and
// around half-way, below its smallest and beyond its largest value, infinities and NaN.
std::vector<double> MixedDoubles(std::mt19937_64& generator, std::size_t count, bool beyond) {
  const std::uint64_t droppedPatterns[] = {0x0000, 0x0FFF, 0x1000, 0x1001, 0x1FFF, 0x3000};
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t bits = generator();
    const std::uint64_t kind = bits % 8;
    if (kind == 0) {
      bits &= std::uint64_t{1} << 63;  // 0.0 and -0.0
    } else if (kind <= 5 || !beyond) {
      const std::uint64_t exponent = 892 + generator() % 256;  // a little below the smallest
      bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | exponent << 52;
      bits = (bits & ~std::uint64_t{0x1FFF}) | droppedPatterns[generator() % 6];
    }
    values.push_back(std::bit_cast<double>(bits));
  }
  if (beyond && count > 2) {
    values[count / 2] = std::numeric_limits<double>::infinity();
    values[count - 1] = -std::numeric_limits<double>::quiet_NaN();
  }
  return values;
}

// Runs of every length the conversions treat apart, from one real to a grid of the day.
const std::size_t kLengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  12,  13,  16,
                                17, 20, 21, 25, 26, 33, 63, 64, 65, 182, 260, 520};

// The buffer holds the run and the two bytes after it, no more, so that the sanitizer build
// catches any access beyond them; the two bytes after it are 0 or left as they were.
TEST(RealRuns, EveryRealIsWrittenAsItsOwnEncoding) {
  std::mt19937_64 generator(5);
  for (const RealConversion conversion : Conversions()) {
    for (const std::size_t length : kLengths) {
      for (const bool beyond : {false, true}) {
        const std::vector<double> values = MixedDoubles(generator, length, beyond);
        std::vector<std::uint8_t> out(length * core::kRealBytes + 2, 0xA5);
        core::PutRealRun(values, out.data(), conversion);
        for (std::size_t i = 0; i < length; ++i) {
          const core::RealImage expected = core::EncodeReal(values[i]);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                                 out.begin() + static_cast<std::ptrdiff_t>(i * core::kRealBytes)))
              << static_cast<int>(conversion) << " length " << length << " at " << i << " "
              << std::hexfloat << values[i];
        }
        for (std::size_t i = length * core::kRealBytes; i < out.size(); ++i) {
          EXPECT_TRUE(out[i] == 0xA5 || out[i] == 0) << length;
        }
      }
    }
  }
}

// Bytes of every kind, exponents of 0 with other bytes among them; the two bytes after the run
// do not change what is read.
TEST(RealRuns, EveryRealIsReadAsItsOwnDecoding) {
  std::mt19937_64 generator(6);
  for (const RealConversion conversion : Conversions()) {
    for (const std::size_t length : kLengths) {
      std::vector<std::uint8_t> in(length * core::kRealBytes + 2);
      for (auto& byte : in) byte = static_cast<std::uint8_t>(generator());
      for (std::size_t i = 0; i < length; i += 3) in[i * core::kRealBytes] = 0;
      if (length > 4) std::fill_n(in.begin(), 4 * core::kRealBytes, 0);
      std::vector<double> values(length + 1, 7.5);
      core::TakeRealRun(in.data(), std::span(values).first(length), conversion);
      for (std::size_t i = 0; i < length; ++i) {
        const double expected =
            core::DecodeReal(std::span(in.data() + i * core::kRealBytes, core::kRealBytes)
                                 .first<core::kRealBytes>());
        ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(expected))
            << static_cast<int>(conversion) << " length " << length << " at " << i;
      }
      EXPECT_EQ(values[length], 7.5);
    }
  }
}

TEST(RealRuns, ElementZeroOfAGridIsWrittenAndReadAsZero) {
  core::HourPlantArray<double> grid{};
  for (std::size_t h = 0; h < grid.size(); ++h) {
    for (std::size_t p = 0; p < grid[h].size(); ++p) grid[h][p] = 100.0 * h + p + 0.25;
  }
  for (const RealConversion conversion : Conversions()) {
    std::vector<std::uint8_t> image(sizeof grid / sizeof(double) * core::kRealBytes + 2);
    core::PutRealGrid(grid, image.data(), conversion);
    core::HourPlantArray<double> read{};
    for (auto& row : read) row.fill(-1.0);
    std::vector<std::uint8_t> changed = image;
    for (std::size_t h = 0; h < grid.size(); ++h) {
      const std::size_t slot = h * core::kPlantSlots * core::kRealBytes;
      for (std::size_t i = 0; i < core::kRealBytes; ++i) EXPECT_EQ(image[slot + i], 0) << h;
      changed[slot] = 0x81;  // 1.0, which the reader must not take
    }
    core::TakeRealGrid(changed.data(), read, conversion);
    for (std::size_t h = 0; h < grid.size(); ++h) {
      EXPECT_EQ(read[h][0], 0.0) << h;
      for (std::size_t p = 1; p < grid[h].size(); ++p) EXPECT_EQ(read[h][p], grid[h][p]);
    }
  }
}

}  // namespace
