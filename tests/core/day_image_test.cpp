#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "core/day_state.h"
#include "tests/core/core_test_support.h"

namespace {

using core::DayImage;
using core::DayState;
using core::DecodeDayState;
using core::EncodeDayState;

static_assert(std::tuple_size_v<DayImage> == 7111);

DayState FreshDay() {
  DayState day{};
  core::SetUpNewDay(day);
  core::SetUpPlants(day);
  day.selectedPlant = core::kPS;
  core::BalanceHourZero(day);
  return day;
}

// A day in the middle, with every kind of field in use: regulation, breakdown texts,
// pumping, results.
DayState DayAtNoon() {
  core_test::CyclingRandom random({0.31, 0.77, 0.002, 0.58, 0.93, 0.14});
  core_test::SilentSound sound;
  DayState day = core_test::StartedDay(random);
  day.plan[0][core::kK1] = 300;
  day.plan[0][core::kPS] = -140;
  for (day.hour = 0; day.hour < 12; ++day.hour) {
    if (day.hour == 3) {
      day.selectedPlant = core::kK1;
      day.entryText.Assign("A");
      core::ChooseAutoPlant(day);
    }
    core::RunHourPass(day, random, sound);
  }
  core::ComputeDayResults(day);
  day.lastKey = 'W';
  return day;
}

void Put(std::vector<std::uint8_t>& image, std::size_t offset, std::vector<std::uint8_t> bytes) {
  std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> Bytes(const DayImage& image, std::size_t offset, std::size_t count) {
  return {image.begin() + static_cast<std::ptrdiff_t>(offset),
          image.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::filesystem::path(KV_SOURCE_DIR) / "tests/core" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// day_at_noon.day is the image of a running day (every kind of field in use) as the writer of
// earlier builds, byte by byte, wrote it: read and written again, it must not change.
TEST(DayImage, ImageOfEarlierBuildsIsWrittenAgainUnchanged) {
  const std::vector<std::uint8_t> earlier = ReadFixture("day_at_noon.day");
  ASSERT_EQ(earlier.size(), core::kDayStateBytes);
  DayState decoded{};
  ASSERT_TRUE(DecodeDayState(earlier, decoded));
  EXPECT_EQ(decoded.hour, 12);
  EXPECT_EQ(decoded.autoPlant, core::kK1);
  const DayImage again = EncodeDayState(decoded);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), earlier.begin()));
}

// Each real must land in its own six bytes, whatever its neighbours hold.
TEST(DayImage, EveryRealKeepsItsOwnSlot) {
  DayState day = FreshDay();
  int count = 0;
  const auto distinct = [&count] {  // alternating signs, exponents far apart, exact in the file
    ++count;
    return std::ldexp(count % 2 == 0 ? count * 3.0 + 0.25 : -count * 3.0 - 0.25, count % 61 - 30);
  };
  for (auto* hours : {&day.totalOutput, &day.demand, &day.storageLevel, &day.autoMinActive,
                      &day.autoMaxActive, &day.autoMinSet, &day.autoMaxSet}) {
    for (double& value : *hours) value = distinct();
  }
  for (auto* grid : {&day.output, &day.plan}) {
    for (auto& row : *grid) {
      for (int p = 1; p <= core::kPlants; ++p) row[p] = distinct();
    }
  }
  for (double* single : {&day.entryValue, &day.obligationLeft, &day.totalCost, &day.totalDemand,
                         &day.surplusPenalty, &day.shortfallPenalty, &day.balanceGap}) {
    *single = distinct();
  }
  DayState decoded{};
  ASSERT_TRUE(DecodeDayState(EncodeDayState(day), decoded));
  EXPECT_EQ(decoded, day);
}

TEST(DayImage, FreshDayRoundTripsExactly) {
  const DayState day = FreshDay();
  DayState decoded{};
  ASSERT_TRUE(DecodeDayState(EncodeDayState(day), decoded));
  EXPECT_EQ(decoded, day);
}

// Reals of a running day carry more bits than the file form; the image of a loaded day is
// the image it was loaded from, and all other fields come back as they were.
TEST(DayImage, RunningDayRoundTrips) {
  const DayState day = DayAtNoon();
  ASSERT_NE(std::find(day.outOfService[12].begin(), day.outOfService[12].end(), true),
            day.outOfService[12].end());
  const DayImage image = EncodeDayState(day);
  DayState decoded{};
  ASSERT_TRUE(DecodeDayState(image, decoded));
  EXPECT_EQ(EncodeDayState(decoded), image);
  EXPECT_EQ(decoded.plantText3, day.plantText3);
  EXPECT_EQ(decoded.outOfService, day.outOfService);
  EXPECT_EQ(decoded.autoCodeActive, day.autoCodeActive);
  EXPECT_EQ(decoded.hour, 12);
  EXPECT_EQ(decoded.autoPlant, core::kK1);
  for (int h = 0; h < core::kHourSlots; ++h) {
    EXPECT_NEAR(decoded.demand[h], day.demand[h], 1e-8) << h;
    EXPECT_EQ(decoded.output[h], day.output[h]) << h;  // whole MW values
  }
  EXPECT_NEAR(decoded.totalCost, day.totalCost, day.totalCost * 1e-11);
}

TEST(DayImage, TwoDimensionalArraysAreHourMajor) {
  const struct {
    int hour;
    int plant;
  } cells[] = {{0, 1}, {0, 9}, {1, 1}, {13, 4}, {25, 9}};
  for (const auto& cell : cells) {
    DayState day{};
    day.output[cell.hour][cell.plant] = -70.0;
    day.plan[cell.hour][cell.plant] = 3000.0;
    day.outOfService[cell.hour][cell.plant] = true;
    day.autoSet[cell.hour][cell.plant] = true;
    const DayImage image = EncodeDayState(day);
    const std::size_t real = 60 * cell.hour + 6 * cell.plant;
    const std::size_t flag = 10 * cell.hour + cell.plant;
    EXPECT_EQ(Bytes(image, 2968 + real, 6), (std::vector<std::uint8_t>{0x87, 0, 0, 0, 0, 0x8C}));
    EXPECT_EQ(Bytes(image, 4528 + real, 6), (std::vector<std::uint8_t>{0x8C, 0, 0, 0, 0x80, 0x3B}));
    EXPECT_EQ(image[6088 + flag], 1);
    EXPECT_EQ(image[6608 + flag], 1);
    int nonZero = 0;
    for (std::uint8_t byte : image) nonZero += byte != 0;
    EXPECT_EQ(nonZero, 2 + 3 + 1 + 1) << cell.hour << "," << cell.plant;
  }
}

// Reserved bytes, element 0 of the plant arrays and the bytes behind a string's length carry
// nothing: they are written as 0 whatever the record holds there.
TEST(DayImage, UnusedBytesAreWrittenAsZero) {
  DayState day{};
  day.message.Assign("ab");
  day.message.chars[5] = 'x';
  day.maxPower[0] = 77;
  day.output[4][0] = 12.0;
  day.plantCode[0].Assign("XX");
  const DayImage image = EncodeDayState(day);
  EXPECT_EQ(Bytes(image, 6868, 4), (std::vector<std::uint8_t>{2, 'a', 'b', 0}));
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (i < 6868 || i > 6870) {
      EXPECT_EQ(image[i], 0) << "offset " << i;
    }
  }
}

// Texts are code page 437 in the file: "ä" is 0x84, "ß" 0xE1; a text longer than its string
// is cut to the string's length.
TEST(DayImage, TextsAreCodePage437InTheFile) {
  DayState day = FreshDay();
  day.plantIndex = core::kOE;
  core_test::SilentSound sound;
  core::BreakDown(day, sound);
  day.plantText1[core::kK1].Assign(std::string(41, 'x'));
  const DayImage image = EncodeDayState(day);
  const std::size_t ps1 = 1738 + 41 * core::kPS;
  EXPECT_EQ(image[ps1], 36);
  EXPECT_EQ(image[ps1 + 1 + 30], 0x84);  // "Maschinensätze"
  const std::string oe3 =
      "\x18 Kraftwerk au\xE1"
      "er Betrieb";  // length 24
  EXPECT_EQ(Bytes(image, 2558 + 41 * core::kOE, oe3.size()),
            std::vector<std::uint8_t>(oe3.begin(), oe3.end()));
  EXPECT_EQ(image[6868 + 1 + 5], 0x94);  // message " S t ö r f a l l "
  EXPECT_EQ(image[1738 + 41 * core::kK1], 40);
}

// An image written byte by byte, not by the encoder.
TEST(DayImage, DecodesHandWrittenImage) {
  std::vector<std::uint8_t> image(7111, 0);
  Put(image, 14, {0x4C, 0x1D});                                 // startUpCost[7] = 7500
  Put(image, 76, {0xB0, 0x04});                                 // maxPower[8] = 1200
  Put(image, 236 + 6 * 7, {0x8C, 0, 0, 0, 0x80, 0x3B});         // demand[7] = 3000
  Put(image, 392 + 6 * 3, {0, 0x12, 0x34, 0x56, 0x78, 0x9A});   // storageLevel[3]: exponent 0
  Put(image, 1172 + 3 * 2, {2, 'K', '1'});                      // autoCodeActive[2]
  Put(image, 1250, {1, ' ', 'Z'});                              // autoCodeSet[0], junk behind
  Put(image, 1328 + 41 * 6, {2, 'K', '2'});                     // plantCode[6]
  Put(image, 1738 + 41 * 1, {4, 's', 0x84, 't', 'z'});          // plantText1[1] "sätz"
  Put(image, 1738, {3, 'b', 'a', 'd'});                         // plantText1[0] belongs to no plant
  Put(image, 2968 + 60 * 2 + 6 * 1, {0x87, 0, 0, 0, 0, 0x8C});  // output[2][1] = -70
  Put(image, 6088 + 10 * 3 + 5, {0x07});                        // outOfService[3][5]: non-zero
  Put(image, 6949, {1, 0, 'W', 0xEE});                          // introShown, lastKey, reserved
  Put(image, 6953, {1, 'A'});                                   // entryText
  Put(image, 6958, {5, 0xFF, 0xFF, 0xFF});                      // hour, selectStep, plantIndex
  Put(image, 6964 + 6, {3});                                    // startUpTime[6]
  Put(image, 6974, {6, 3, 3});                                  // selectedPlant, used, autoPlant
  Put(image, 6983, {0x8C, 0, 0, 0, 0x80, 0x3B});                // obligationLeft = 3000
  Put(image, 7019 + 10, {0xAB});                                // reserved
  Put(image, 7085 + 25, {1});                                   // breakdownHour[25]

  DayState day{};
  ASSERT_TRUE(DecodeDayState(image, day));
  EXPECT_EQ(day.startUpCost[7], 7500);
  EXPECT_EQ(day.maxPower[8], 1200);
  EXPECT_EQ(day.demand[7], 3000.0);
  EXPECT_EQ(day.storageLevel[3], 0.0);
  EXPECT_EQ(day.autoCodeActive[2].View(), "K1");
  EXPECT_EQ(day.autoCodeSet[0].View(), " ");
  EXPECT_EQ(day.plantCode[6].View(), "K2");
  EXPECT_EQ(day.plantText1[1].View(), platform::Cp437("sätz"));
  EXPECT_EQ(day.plantText1[0].View(), "");
  EXPECT_EQ(day.output[2][1], -70.0);
  EXPECT_TRUE(day.outOfService[3][5]);
  EXPECT_FALSE(day.outOfService[3][4]);
  EXPECT_TRUE(day.introShown);
  EXPECT_FALSE(day.obligationMet);
  EXPECT_EQ(day.lastKey, 'W');
  EXPECT_EQ(day.entryText.View(), "A");
  EXPECT_EQ(day.hour, 5);
  EXPECT_EQ(day.selectStep, -1);
  EXPECT_EQ(day.plantIndex, -1);
  EXPECT_EQ(day.startUpTime[6], 3);
  EXPECT_EQ(day.selectedPlant, 6);
  EXPECT_EQ(day.autoPlantUsed, 3);
  EXPECT_EQ(day.autoPlant, 3);
  EXPECT_EQ(day.obligationLeft, 3000.0);
  EXPECT_TRUE(day.breakdownHour[25]);

  // Saved again, the image differs only where bytes carried nothing.
  const DayImage again = EncodeDayState(day);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (again[i] != image[i]) changed.push_back(i);
  }
  const std::vector<std::size_t> expected = {392 + 19,  392 + 20, 392 + 21, 392 + 22, 392 + 23,
                                             1252,      1738,     1739,     1740,     1741,
                                             6088 + 35, 6952,     7029};
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(again[6088 + 35], 1);
}

// The 6-byte real as its definition states it, worked out bit by bit with whole numbers: byte 0
// the exponent e (value 2^(e-129)), bytes 1 to 5 the fraction of 39 bits below the leading 1,
// lowest byte first, the sign in the top bit of byte 5; the fraction rounded to nearest, a tie
// to the even fraction. Below 2^-128 and NaN: 0. Beyond the largest value: the largest value.
std::array<std::uint8_t, 6> ReferenceBytes(double value) {
  std::array<std::uint8_t, 6> bytes{};
  if (std::isnan(value) || std::fabs(value) < std::ldexp(1.0, -128)) return bytes;
  long e = 255;
  std::uint64_t fraction = (std::uint64_t{1} << 39) - 1;
  if (std::fabs(value) <= std::ldexp(2.0 - std::ldexp(1.0, -39), 126)) {
    int exponent = 0;
    const double significand = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // 53 bits with the leading 1 on top; the real keeps 40 of them.
    const auto bits53 = static_cast<std::uint64_t>(std::ldexp(significand, 53));
    std::uint64_t kept = bits53 / 8192;
    const std::uint64_t dropped = bits53 % 8192;
    if (dropped > 4096 || (dropped == 4096 && kept % 2 == 1)) ++kept;
    e = exponent - 1 + 129;
    if (kept == (std::uint64_t{1} << 40)) {
      kept /= 2;
      ++e;
    }
    fraction = kept - (std::uint64_t{1} << 39);
  }
  bytes[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  if (std::signbit(value)) bytes[5] |= 0x80;
  return bytes;
}

double ReferenceValue(const std::uint8_t* bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = fraction * 256 + bytes[i];
  const double magnitude =
      std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -39), bytes[0] - 129);
  return (bytes[5] & 0x80) != 0 ? -magnitude : magnitude;
}

// Every real of the record with its offset in the image.
std::vector<std::pair<double*, std::size_t>> RealSlots(DayState& day) {
  std::vector<std::pair<double*, std::size_t>> slots;
  std::size_t offset = 80;
  for (auto* hours : {&day.totalOutput, &day.demand, &day.storageLevel, &day.autoMinActive,
                      &day.autoMaxActive, &day.autoMinSet, &day.autoMaxSet}) {
    for (double& value : *hours) {
      slots.emplace_back(&value, offset);
      offset += 6;
    }
  }
  for (const auto& [grid, start] :
       {std::pair{&day.output, std::size_t{2968}}, std::pair{&day.plan, std::size_t{4528}}}) {
    for (int h = 0; h < core::kHourSlots; ++h) {
      for (int p = 1; p <= core::kPlants; ++p)
        slots.emplace_back(&(*grid)[h][p], start + 60 * h + 6 * p);
    }
  }
  offset = 6977;
  for (double* single : {&day.entryValue, &day.obligationLeft, &day.totalCost, &day.totalDemand,
                         &day.surplusPenalty, &day.shortfallPenalty, &day.balanceGap}) {
    slots.emplace_back(single, offset);
    offset += 6;
  }
  return slots;
}

// Doubles at the edges of the form, then random ones: all over the range of doubles, in the
// range of the form, and with the dropped bits at and around the half-way point.
std::vector<double> TestDoubles() {
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  const double smallest = std::ldexp(1.0, -128);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                2.0,
                                0.5,
                                3000.0,
                                -70.0,
                                600.0,
                                -140.0,
                                0.1,
                                1.0 / 3.0,
                                smallest,
                                -smallest,
                                std::nextafter(smallest, 0.0),
                                -std::nextafter(smallest, 0.0),
                                std::nextafter(smallest, 1.0),
                                smallest * (1.0 - std::ldexp(1.0, -45)),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                1e-300,
                                -1e-300,
                                1.0 + std::ldexp(1.0, -40),
                                1.0 + std::ldexp(3.0, -40),
                                -(1.0 + std::ldexp(5.0, -40)),
                                1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52),
                                1.0 + std::ldexp(1.0, -40) - std::ldexp(1.0, -52),
                                2.0 - std::ldexp(1.0, -52),
                                -(2.0 - std::ldexp(1.0, -41)),
                                largest,
                                -largest,
                                std::nextafter(largest, inf),
                                largest * (1.0 + std::ldexp(1.0, -41)),
                                -largest * (1.0 + std::ldexp(1.0, -41)),
                                largest * (1.0 + std::ldexp(1.0, -40)),
                                1e38,
                                1e39,
                                -1e39,
                                std::numeric_limits<double>::max(),
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 generator(2024);
  const std::uint64_t droppedPatterns[] = {0x0000, 0x0FFF, 0x1000, 0x1001, 0x1FFF, 0x3000};
  for (int i = 0; i < 6000; ++i) {
    std::uint64_t bits = generator();
    if (i % 3 != 0) {  // exponents the form holds, and a little beyond both ends
      const std::uint64_t exponent = 890 + generator() % 264;
      bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | exponent << 52;
    }
    if (i % 2 == 0) bits = (bits & ~std::uint64_t{0x1FFF}) | droppedPatterns[i / 2 % 6];
    values.push_back(std::bit_cast<double>(bits));
  }
  return values;
}

// The reals of the image as the definition gives them, for every slot of the record: the first
// and the last of a run and the single ones among them, whatever their neighbours hold. In the
// later days most values are zeros, as in the hours still to come, with a few others among them.
TEST(DayImage, RealsAreWrittenAsTheirDefinitionSays) {
  const std::vector<double> values = TestDoubles();
  std::size_t next = 0;
  for (int round = 0; next < values.size() || round < 14; ++round) {
    DayState day = FreshDay();
    for (auto& row : day.output) row[0] = 123.0;  // belongs to no plant: written as 0
    int slotCount = 0;
    for (auto& [slot, offset] : RealSlots(day)) {
      const bool sparse = next >= values.size() && ++slotCount % (round % 5 + 7) != 0;
      *slot = sparse ? (slotCount % 2 == 0 ? 0.0 : -0.0) : values[next++ % values.size()];
    }
    const DayImage image = EncodeDayState(day);
    for (auto& [slot, offset] : RealSlots(day)) {
      const std::array<std::uint8_t, 6> expected = ReferenceBytes(*slot);
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), image.begin() + offset))
          << std::hexfloat << *slot << " at " << offset;
    }
    for (int h = 0; h < core::kHourSlots; ++h) {
      ASSERT_EQ(Bytes(image, 2968 + 60 * h, 6), std::vector<std::uint8_t>(6, 0)) << h;
    }
  }
}

TEST(DayImage, RealsAreReadAsTheirDefinitionSays) {
  std::mt19937_64 generator(99);
  DayState offsetsOf{};
  const DayImage valid = EncodeDayState(FreshDay());
  for (int round = 0; round < 16; ++round) {
    DayImage image = valid;
    int slotCount = 0;
    for (const auto& [unused, offset] : RealSlots(offsetsOf)) {
      const std::uint64_t bits = generator();
      for (int i = 0; i < 6; ++i) image[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
      // in the later rounds mostly zeros, as in the hours still to come, with others among them
      if (round >= 10 && ++slotCount % (round - 3) != 0) std::fill_n(image.begin() + offset, 6, 0);
      // zeros of every kind: all bytes 0, an exponent 0 with other bytes, the extreme exponents
      switch (bits >> 61) {
        case 0:
          std::fill_n(image.begin() + offset, 6, 0);
          break;
        case 1:
          image[offset] = 0;
          break;
        case 2:
          image[offset] = (bits >> 59) % 2 == 0 ? 1 : 255;
          break;
        default:
          break;
      }
    }
    DayState day{};
    ASSERT_TRUE(core::DecodeDayStateChecked(image, day).Accepted());
    for (const auto& [read, offset] : RealSlots(day)) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*read),
                std::bit_cast<std::uint64_t>(ReferenceValue(image.data() + offset)))
          << "at " << offset;
    }
  }
}

TEST(DayImage, RefusesRecordsOutOfRangeAndNamesTheFault) {
  using Fault = core::DayImageFault;
  const struct {
    std::size_t offset;
    std::uint8_t byte;
    Fault fault;
    std::string_view field;
    long value;
  } cases[] = {
      {6958, 25, Fault::kHour, "hour", 25},
      {6958, 0xFF, Fault::kHour, "hour", -1},
      {6959, 2, Fault::kSelectStep, "selectStep", 2},
      {6959, 0xFE, Fault::kSelectStep, "selectStep", -2},
      {6974, 0, Fault::kSelectedPlant, "selectedPlant", 0},
      {6974, 10, Fault::kSelectedPlant, "selectedPlant", 10},
      {6975, 10, Fault::kAutoPlantUsed, "autoPlantUsed", 10},
      {6975, 0xFF, Fault::kAutoPlantUsed, "autoPlantUsed", -1},
      {6976, 2, Fault::kAutoPlant, "autoPlant", 2},
      {6976, 8, Fault::kAutoPlant, "autoPlant", 8},
      {6976, 0xFF, Fault::kAutoPlant, "autoPlant", -1},
      {1172 + 3 * 4, 3, Fault::kStringLength, "autoCodeActive", 3},
      {1250 + 3 * 25, 3, Fault::kStringLength, "autoCodeSet", 3},
      {1328 + 41 * 9, 41, Fault::kStringLength, "plantCode", 41},
      {2558 + 41, 41, Fault::kStringLength, "plantText3", 41},
      {6868, 81, Fault::kStringLength, "message", 81},
      {6953, 5, Fault::kStringLength, "entryText", 5},
  };
  const DayImage valid = EncodeDayState(FreshDay());
  const DayState before = DayAtNoon();
  for (const auto& c : cases) {
    DayImage image = valid;
    image[c.offset] = c.byte;
    DayState day = before;
    EXPECT_FALSE(DecodeDayState(image, day)) << c.field;
    const core::DayImageCheck check = core::DecodeDayStateChecked(image, day);
    EXPECT_EQ(check.fault, c.fault) << c.field;
    EXPECT_EQ(check.field, c.field);
    EXPECT_EQ(check.value, c.value) << c.field;
    EXPECT_EQ(day, before) << c.field;
  }
  const std::vector<std::uint8_t> shortImage(valid.begin(), valid.end() - 1);
  std::vector<std::uint8_t> longImage(valid.begin(), valid.end());
  longImage.push_back(0);
  DayState day = before;
  EXPECT_FALSE(DecodeDayState(shortImage, day));
  EXPECT_FALSE(DecodeDayState(longImage, day));
  const core::DayImageCheck check = core::DecodeDayStateChecked(shortImage, day);
  EXPECT_EQ(check.fault, Fault::kImageSize);
  EXPECT_EQ(check.value, 7110);
  EXPECT_EQ(core::DecodeDayStateChecked(longImage, day).value, 7112);
  EXPECT_EQ(day, before);
}

// Several faults in one image: the first in the order of the checks is named.
TEST(DayImage, NamesTheFirstFaultOfSeveral) {
  DayImage image = EncodeDayState(FreshDay());
  image[6958] = 30;           // hour
  image[6976] = 8;            // autoPlant
  image[1738 + 41 * 2] = 50;  // plantText1[2]
  image[6868] = 90;           // message
  DayState day{};
  const core::DayImageCheck check = core::DecodeDayStateChecked(image, day);
  EXPECT_EQ(check.fault, core::DayImageFault::kStringLength);
  EXPECT_EQ(check.field, "plantText1");
  EXPECT_EQ(check.value, 50);
  image[1738 + 41 * 2] = 0;
  image[6868] = 0;
  EXPECT_EQ(core::DecodeDayStateChecked(image, day).fault, core::DayImageFault::kHour);
}

TEST(DayImage, AcceptsEveryValueInRange) {
  const struct {
    std::size_t offset;
    std::vector<int> values;
  } fields[] = {
      {6958, {0, 24}},                // hour
      {6959, {0xFF, 0, 1}},           // selectStep
      {6974, {1, 9}},                 // selectedPlant
      {6975, {0, 9}},                 // autoPlantUsed
      {6976, {0, 1, 3, 4, 5, 6, 7}},  // autoPlant
      {6868, {80}},                   // message length
      {1328 + 41 * 9, {40}},          // plantCode[9] length
  };
  const DayImage valid = EncodeDayState(FreshDay());
  for (const auto& field : fields) {
    for (int value : field.values) {
      DayImage image = valid;
      image[field.offset] = static_cast<std::uint8_t>(value);
      DayState day{};
      EXPECT_TRUE(DecodeDayState(image, day)) << field.offset << " = " << value;
    }
  }
}

// Only the characters below a string's length count: those behind it are written as 0, and read
// as 0 whatever the image holds there.
TEST(DayImage, TextsKeepOnlyTheCharactersBelowTheirLength) {
  const struct {
    std::uint8_t length;
    char first;
    char second;
    std::vector<std::uint8_t> bytes;  // in the file
  } codes[] = {
      {0, 'K', '1', {0, 0, 0}}, {1, 'K', '1', {1, 'K', 0}}, {2, 'K', '1', {2, 'K', '1'}},
      {1, 0, '1', {1, 0, 0}},   {2, 'G', 0, {2, 'G', 0}},
  };
  DayState day = FreshDay();
  for (std::size_t h = 0; h < day.autoCodeSet.size(); ++h) {
    const auto& code = codes[h % std::size(codes)];
    for (auto* texts : {&day.autoCodeActive, &day.autoCodeSet}) {
      (*texts)[h].length = code.length;
      (*texts)[h].chars = {code.first, code.second};
    }
  }
  day.plantCode[core::kGA].Assign("GA");
  day.plantCode[core::kGA].chars[5] = 'x';
  const DayImage image = EncodeDayState(day);
  for (std::size_t h = 0; h < day.autoCodeSet.size(); ++h) {
    const auto& code = codes[h % std::size(codes)];
    EXPECT_EQ(Bytes(image, 1172 + 3 * h, 3), code.bytes) << h;
    EXPECT_EQ(Bytes(image, 1250 + 3 * h, 3), code.bytes) << h;
  }
  EXPECT_EQ(Bytes(image, 1328 + 41 * core::kGA, 7),
            (std::vector<std::uint8_t>{2, 'G', 'A', 0, 0, 0, 0}));

  DayImage withJunk = image;
  for (std::size_t h = 0; h < day.autoCodeSet.size(); ++h) {
    withJunk[1172 + 3 * h + 1] = 'y';
    withJunk[1172 + 3 * h + 2] = 'z';
  }
  withJunk[1328 + 41 * core::kGA + 6] = 'x';
  DayState read{};
  ASSERT_TRUE(core::DecodeDayStateChecked(withJunk, read).Accepted());
  for (std::size_t h = 0; h < read.autoCodeActive.size(); ++h) {
    const std::uint8_t length = codes[h % std::size(codes)].length;
    EXPECT_EQ(read.autoCodeActive[h].length, length) << h;
    EXPECT_EQ(read.autoCodeActive[h].chars[0], length >= 1 ? 'y' : 0) << h;
    EXPECT_EQ(read.autoCodeActive[h].chars[1], length >= 2 ? 'z' : 0) << h;
  }
  EXPECT_EQ(read.plantCode[core::kGA].View(), "GA");
  EXPECT_EQ(read.plantCode[core::kGA].chars[5], 0);
}

}  // namespace
