// The day file image: every field in file order at its offset, little-endian, reals in the
// 6-byte form, two-dimensional arrays hour-major. Element 0 of a plant-indexed array belongs
// to no plant and is written as 0 and not read back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/day_state.h"
#include "core/real_image.h"

namespace core {
namespace {

template <typename T>
constexpr std::size_t FileBytes() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, double>) {
    return kRealBytes;
  } else if constexpr (requires { U{}.chars.size(); }) {
    return U{}.chars.size() + 1;
  } else {
    return sizeof(U);
  }
}

template <typename Io>
constexpr void HourSlots(Io& io, auto& array) {
  for (auto& element : array) io.Field(element);
}

template <typename Io>
constexpr void PlantSlots(Io& io, auto& array) {
  io.Skip(FileBytes<std::remove_reference_t<decltype(array[0])>>());
  for (std::size_t p = 1; p < array.size(); ++p) io.Field(array[p]);
}

template <typename Io>
constexpr void HourPlantSlots(Io& io, auto& array) {
  for (auto& row : array) PlantSlots(io, row);
}

// The layout, visited by the layout check, the writer and the reader alike. At() names the
// offset that the next field must lie at, and the field.
template <typename Day, typename Io>
constexpr void VisitDayFields(Day& day, Io& io) {
  PlantSlots(io.At(0, "startUpCost"), day.startUpCost);
  PlantSlots(io.At(20, "costPerKwh"), day.costPerKwh);
  PlantSlots(io.At(40, "startUpLeft"), day.startUpLeft);
  PlantSlots(io.At(60, "maxPower"), day.maxPower);
  HourSlots(io.At(80, "totalOutput"), day.totalOutput);
  HourSlots(io.At(236, "demand"), day.demand);
  HourSlots(io.At(392, "storageLevel"), day.storageLevel);
  HourSlots(io.At(548, "autoMinActive"), day.autoMinActive);
  HourSlots(io.At(704, "autoMaxActive"), day.autoMaxActive);
  HourSlots(io.At(860, "autoMinSet"), day.autoMinSet);
  HourSlots(io.At(1016, "autoMaxSet"), day.autoMaxSet);
  HourSlots(io.At(1172, "autoCodeActive"), day.autoCodeActive);
  HourSlots(io.At(1250, "autoCodeSet"), day.autoCodeSet);
  PlantSlots(io.At(1328, "plantCode"), day.plantCode);
  PlantSlots(io.At(1738, "plantText1"), day.plantText1);
  PlantSlots(io.At(2148, "plantText2"), day.plantText2);
  PlantSlots(io.At(2558, "plantText3"), day.plantText3);
  HourPlantSlots(io.At(2968, "output"), day.output);
  HourPlantSlots(io.At(4528, "plan"), day.plan);
  HourPlantSlots(io.At(6088, "outOfService"), day.outOfService);
  HourPlantSlots(io.At(6348, "autoActive"), day.autoActive);
  HourPlantSlots(io.At(6608, "autoSet"), day.autoSet);
  io.At(6868, "message").Field(day.message);
  io.At(6949, "introShown").Field(day.introShown);
  io.At(6950, "obligationMet").Field(day.obligationMet);
  io.At(6951, "lastKey").Field(day.lastKey);
  io.At(6952, "reserved").Skip(1);
  io.At(6953, "entryText").Field(day.entryText);
  io.At(6958, "hour").Field(day.hour);
  io.At(6959, "selectStep").Field(day.selectStep);
  io.At(6960, "plantIndex").Field(day.plantIndex);
  io.At(6962, "plantIndex2").Field(day.plantIndex2);
  PlantSlots(io.At(6964, "startUpTime"), day.startUpTime);
  io.At(6974, "selectedPlant").Field(day.selectedPlant);
  io.At(6975, "autoPlantUsed").Field(day.autoPlantUsed);
  io.At(6976, "autoPlant").Field(day.autoPlant);
  io.At(6977, "entryValue").Field(day.entryValue);
  io.At(6983, "obligationLeft").Field(day.obligationLeft);
  io.At(6989, "totalCost").Field(day.totalCost);
  io.At(6995, "totalDemand").Field(day.totalDemand);
  io.At(7001, "surplusPenalty").Field(day.surplusPenalty);
  io.At(7007, "shortfallPenalty").Field(day.shortfallPenalty);
  io.At(7013, "balanceGap").Field(day.balanceGap);
  io.At(7019, "reserved").Skip(66);
  HourSlots(io.At(7085, "breakdownHour"), day.breakdownHour);
  io.At(kDayStateBytes, "end");
}

// Walks the layout without data, so that the offsets above are checked against the widths
// of the fields at compile time.
class LayoutCheck {
 public:
  constexpr LayoutCheck& At(std::size_t offset, std::string_view) {
    ok_ = ok_ && offset == position_;
    return *this;
  }
  constexpr void Skip(std::size_t bytes) { position_ += bytes; }
  template <typename T>
  constexpr void Field(const T&) {
    position_ += FileBytes<T>();
  }
  constexpr bool Ok() const { return ok_; }

 private:
  std::size_t position_ = 0;
  bool ok_ = true;
};

constexpr bool LayoutMatchesOffsets() {
  const DayState day{};
  LayoutCheck check;
  VisitDayFields(day, check);
  return check.Ok();
}
static_assert(LayoutMatchesOffsets(), "field widths disagree with the file offsets");

// Writes into an image of zeros: what it skips stays 0.
class ImageWriter {
 public:
  explicit ImageWriter(DayImage& image) : image_(image) {}

  ImageWriter& At(std::size_t, std::string_view) { return *this; }
  void Skip(std::size_t bytes) { position_ += bytes; }
  void Field(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    Put(static_cast<std::uint8_t>(bits));
    Put(static_cast<std::uint8_t>(bits >> 8));
  }
  void Field(std::int8_t value) { Put(static_cast<std::uint8_t>(value)); }
  void Field(std::uint8_t value) { Put(value); }
  void Field(bool value) { Put(value ? 1 : 0); }
  void Field(char value) { Put(static_cast<std::uint8_t>(value)); }
  void Field(double value) {
    EncodeReal(value, std::span(image_).subspan(position_).first<kRealBytes>());
    position_ += kRealBytes;
  }
  template <std::size_t N>
  void Field(const PString<N>& text) {
    Put(text.length);
    for (std::size_t i = 0; i < N; ++i) {
      Put(i < text.length ? static_cast<std::uint8_t>(text.chars[i]) : 0);
    }
  }

 private:
  void Put(std::uint8_t byte) { image_[position_++] = byte; }

  DayImage& image_;
  std::size_t position_ = 0;
};

// Reads into a record of zeros: what it skips stays 0.
class ImageReader {
 public:
  explicit ImageReader(std::span<const std::uint8_t, kDayStateBytes> image) : image_(image) {}

  ImageReader& At(std::size_t, std::string_view field) {
    field_ = field;
    return *this;
  }
  void Skip(std::size_t bytes) { position_ += bytes; }
  void Field(std::int16_t& value) {
    const auto low = Take();
    const auto high = Take();
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  void Field(std::int8_t& value) { value = static_cast<std::int8_t>(Take()); }
  void Field(std::uint8_t& value) { value = Take(); }
  void Field(bool& value) { value = Take() != 0; }
  void Field(char& value) { value = static_cast<char>(Take()); }
  void Field(double& value) {
    value = DecodeReal(image_.subspan(position_).first<kRealBytes>());
    position_ += kRealBytes;
  }
  // A length beyond the string's maximum refuses the image (the first such string is noted);
  // bytes behind the length are dropped.
  template <std::size_t N>
  void Field(PString<N>& text) {
    text.length = Take();
    if (text.length > N && fault_.Accepted()) {
      fault_ = {DayImageFault::kStringLength, field_, text.length};
    }
    for (std::size_t i = 0; i < N; ++i) {
      const auto byte = static_cast<char>(Take());
      text.chars[i] = i < text.length ? byte : 0;
    }
  }
  const DayImageCheck& Fault() const { return fault_; }

 private:
  std::uint8_t Take() { return image_[position_++]; }

  std::span<const std::uint8_t, kDayStateBytes> image_;
  std::size_t position_ = 0;
  std::string_view field_;
  DayImageCheck fault_;
};

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// The fields that address arrays or choose a plant must lie in their ranges; the first one
// that does not is the fault.
DayImageCheck CheckIndices(const DayState& day) {
  if (!InRange(day.hour, 0, kLastHour)) return {DayImageFault::kHour, "hour", day.hour};
  if (!InRange(day.selectedPlant, 1, kPlants)) {
    return {DayImageFault::kSelectedPlant, "selectedPlant", day.selectedPlant};
  }
  if (day.autoPlant != 0 && day.autoPlant != kPS && !InRange(day.autoPlant, kGA, kK3)) {
    return {DayImageFault::kAutoPlant, "autoPlant", day.autoPlant};
  }
  if (!InRange(day.autoPlantUsed, 0, kPlants)) {
    return {DayImageFault::kAutoPlantUsed, "autoPlantUsed", day.autoPlantUsed};
  }
  if (!InRange(day.selectStep, -1, 1)) {
    return {DayImageFault::kSelectStep, "selectStep", day.selectStep};
  }
  return {};
}

}  // namespace

DayImage EncodeDayState(const DayState& day) {
  DayImage image{};
  ImageWriter writer(image);
  VisitDayFields(day, writer);
  return image;
}

// The image is read into a record of its own, so that a refused one leaves day as it was.
DayImageCheck DecodeDayStateChecked(std::span<const std::uint8_t> image, DayState& day) {
  if (image.size() != kDayStateBytes) {
    return {DayImageFault::kImageSize, "image", static_cast<long>(image.size())};
  }
  DayState read{};
  ImageReader reader(image.first<kDayStateBytes>());
  VisitDayFields(read, reader);
  if (!reader.Fault().Accepted()) return reader.Fault();
  const DayImageCheck indices = CheckIndices(read);
  if (!indices.Accepted()) return indices;
  day = read;
  return {};
}

bool DecodeDayState(std::span<const std::uint8_t> image, DayState& day) {
  return DecodeDayStateChecked(image, day).Accepted();
}

}  // namespace core
