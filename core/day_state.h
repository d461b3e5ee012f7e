// The whole state of the simulated day. Its file image (7111 bytes) is the day file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace core {

inline constexpr int kPlants = 9;       // plant index 1..9; element 0 is never used
inline constexpr int kPlantSlots = 10;  // arrays indexed 0..9
inline constexpr int kHourSlots = 26;   // hours 0..25
inline constexpr int kLastHour = 24;
inline constexpr std::size_t kDayStateBytes = 7111;

// Plant indices in their fixed order.
inline constexpr int kPS = 1;
inline constexpr int kGT = 2;
inline constexpr int kGA = 3;
inline constexpr int kOE = 4;
inline constexpr int kK1 = 5;
inline constexpr int kK2 = 6;
inline constexpr int kK3 = 7;
inline constexpr int kKE = 8;
inline constexpr int kLW = 9;

// A length-prefixed string of at most N characters in code page 437.
template <std::size_t N>
struct PString {
  std::uint8_t length = 0;
  std::array<char, N> chars{};

  std::string_view View() const { return {chars.data(), length}; }
  // Keeps at most N characters; the bytes behind the length are cleared.
  constexpr void Assign(std::string_view text) {
    chars.fill(0);
    length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    for (std::size_t i = 0; i < length; ++i) chars[i] = text[i];
  }
  // Character i counted from 1; a blank behind the length.
  char At(std::size_t i) const { return i >= 1 && i <= length ? chars[i - 1] : ' '; }
  bool operator==(const PString&) const = default;
};

template <typename T>
using PlantArray = std::array<T, kPlantSlots>;
template <typename T>
using HourArray = std::array<T, kHourSlots>;
template <typename T>
using HourPlantArray = std::array<std::array<T, kPlantSlots>, kHourSlots>;

// Field order is the file order. Reals are doubles here and 6-byte reals in the file.
struct DayState {
  PlantArray<std::int16_t> startUpCost{};
  PlantArray<std::int16_t> costPerKwh{};
  PlantArray<std::int16_t> startUpLeft{};
  PlantArray<std::int16_t> maxPower{};
  HourArray<double> totalOutput{};
  HourArray<double> demand{};
  HourArray<double> storageLevel{};
  HourArray<double> autoMinActive{};
  HourArray<double> autoMaxActive{};
  HourArray<double> autoMinSet{};
  HourArray<double> autoMaxSet{};
  HourArray<PString<2>> autoCodeActive{};
  HourArray<PString<2>> autoCodeSet{};
  PlantArray<PString<40>> plantCode{};
  PlantArray<PString<40>> plantText1{};
  PlantArray<PString<40>> plantText2{};
  PlantArray<PString<40>> plantText3{};
  HourPlantArray<double> output{};
  HourPlantArray<double> plan{};
  HourPlantArray<bool> outOfService{};
  HourPlantArray<bool> autoActive{};
  HourPlantArray<bool> autoSet{};
  PString<80> message{};
  bool introShown = false;
  bool obligationMet = false;
  char lastKey = 0;
  PString<4> entryText{};
  std::int8_t hour = 0;
  std::int8_t selectStep = 0;
  std::int16_t plantIndex = 0;
  std::int16_t plantIndex2 = 0;
  PlantArray<std::uint8_t> startUpTime{};
  std::int8_t selectedPlant = 0;
  std::int8_t autoPlantUsed = 0;
  std::int8_t autoPlant = 0;
  double entryValue = 0.0;
  double obligationLeft = 0.0;
  double totalCost = 0.0;
  double totalDemand = 0.0;
  double surplusPenalty = 0.0;
  double shortfallPenalty = 0.0;
  double balanceGap = 0.0;
  HourArray<bool> breakdownHour{};

  bool operator==(const DayState&) const = default;
};

using DayImage = std::array<std::uint8_t, kDayStateBytes>;

// The 7111-byte file image of the record. Reserved bytes, element 0 of the plant-indexed
// arrays and the bytes behind a string's length are written as 0; reals are rounded to the
// 6-byte form (core/real_image.h).
DayImage EncodeDayState(const DayState& day);

// Why an image is refused as a day.
enum class DayImageFault {
  kNone,
  kImageSize,      // not 7111 bytes
  kStringLength,   // a string longer than its field
  kHour,           // hour outside 0..24
  kSelectedPlant,  // outside 1..9
  kAutoPlant,      // not 0, 1 or 3..7
  kAutoPlantUsed,  // outside 0..9
  kSelectStep,     // outside -1..1
};

// The outcome of decoding an image: the first fault found, the field it lies in (as the record
// names it; "image" for the size) and the value found there (the size, the string length or the
// index).
struct DayImageCheck {
  DayImageFault fault = DayImageFault::kNone;
  std::string_view field;
  long value = 0;

  bool Accepted() const { return fault == DayImageFault::kNone; }
};

// Replaces every field of day with the image's contents at once; element 0 of the
// plant-indexed arrays, which belongs to no plant, is set to 0. An image of another length,
// or whose string lengths, hour (0..24), selectedPlant (1..9), autoPlant (0, 1, 3..7),
// autoPlantUsed (0..9) or selectStep (-1..1) lie outside their ranges, is refused, checked in
// this order: the result names the first fault and day is left untouched.
DayImageCheck DecodeDayStateChecked(std::span<const std::uint8_t> image, DayState& day);

// DecodeDayStateChecked, true when the image was accepted.
bool DecodeDayState(std::span<const std::uint8_t> image, DayState& day);

}  // namespace core
