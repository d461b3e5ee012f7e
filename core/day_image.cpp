// The day file image: every field in file order at its offset, little-endian, reals in the
// 6-byte form, two-dimensional arrays hour-major. Element 0 of a plant-indexed array belongs
// to no plant and is written as 0 and not read back.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/day_state.h"
#include "core/real_image.h"
#include "core/real_runs.h"
#include "core/real_runs_avx2.h"

namespace core {
namespace {

// A grid's rows lie side by side, so that it is written and read as one run.
constexpr std::size_t kGridSlots = std::size_t{kHourSlots} * kPlantSlots;
static_assert(sizeof(HourPlantArray<bool>) == kGridSlots);

// 0xFF in the slots of the plants, 0 in element 0 of each hour: a grid of flags is written and
// read through it in whole vector registers.
constexpr auto kPlantSlotBytes = [] {
  std::array<std::uint8_t, kGridSlots> bytes{};
  for (std::size_t i = 0; i < kGridSlots; ++i) bytes[i] = i % kPlantSlots == 0 ? 0 : 0xFF;
  return bytes;
}();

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

// A run of fields of one type side by side, handed over whole so that the writer and the
// reader go through it in one loop.
template <typename Io>
constexpr void HourSlots(Io& io, auto& array) {
  io.Fields(std::span(array));
}

template <typename Io>
constexpr void PlantSlots(Io& io, auto& array) {
  io.Unused(array[0]);
  io.Fields(std::span(array).template subspan<1>());
}

// A writer or reader may take a grid whole, element 0 of each hour included.
template <typename Io>
constexpr void HourPlantSlots(Io& io, auto& array) {
  if constexpr (requires { io.Grid(array); }) {
    io.Grid(array);
  } else {
    for (auto& row : array) PlantSlots(io, row);
  }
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
// of the fields at compile time. Reals are read and written as eight bytes: the two above a
// real must lie within the image.
class LayoutCheck {
 public:
  constexpr LayoutCheck& At(std::size_t offset, std::string_view) {
    ok_ = ok_ && offset == position_;
    return *this;
  }
  constexpr void Skip(std::size_t bytes) { position_ += bytes; }
  template <typename T>
  constexpr void Unused(const T& value) {
    Field(value);
  }
  template <typename T>
  constexpr void Field(const T&) {
    if constexpr (std::is_same_v<T, double>) ok_ = ok_ && position_ + 8 <= kDayStateBytes;
    position_ += FileBytes<T>();
  }
  template <typename T, std::size_t N>
  constexpr void Fields(std::span<const T, N> values) {
    for (const T& value : values) Field(value);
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

// N bytes 0xFF, then N zeros: the N bytes from N - length on keep the characters below the
// length. An AND with them copies a text in whole vector registers, without a comparison.
template <std::size_t N>
constexpr auto kKeptBytes = [] {
  std::array<std::uint8_t, 2 * N> bytes{};
  for (std::size_t i = 0; i < N; ++i) bytes[i] = 0xFF;
  return bytes;
}();

// For the short texts, which are many: the characters as one word, and the word that keeps those
// below each length.
template <std::size_t N>
constexpr auto kKeptWords = [] {
  std::array<std::uint64_t, N + 1> words{};
  for (std::size_t length = 1; length <= N; ++length) words[length] = words[length - 1] << 8 | 0xFF;
  return words;
}();

// Keeps the characters below the length and clears the others; a length beyond N keeps all.
template <std::size_t N, typename From, typename To>
void CopyText(const From* __restrict from, std::uint8_t length, To* __restrict to) {
  const std::size_t keptLength = std::min<std::size_t>(length, N);
  if constexpr (N <= 8) {
    std::uint64_t chars = 0;
    for (std::size_t i = 0; i < N; ++i)
      chars |= std::uint64_t{static_cast<std::uint8_t>(from[i])} << (8 * i);
    chars &= kKeptWords<N>[keptLength];
    for (std::size_t i = 0; i < N; ++i)
      to[i] = static_cast<To>(static_cast<std::uint8_t>(chars >> (8 * i)));
  } else {
    const std::uint8_t* kept = kKeptBytes<N>.data() + N - keptLength;
    for (std::size_t i = 0; i < N; ++i) {
      to[i] = static_cast<To>(static_cast<std::uint8_t>(from[i]) & kept[i]);
    }
  }
}

// The hourly codes: 26 texts of two characters, 78 bytes that lie side by side in the record as in
// the image. They are copied in whole vector registers, a byte kept if it is a length, or a
// character below the length one or two bytes in front of it; the loop runs over 80 bytes, with
// two zeros in front.
constexpr std::size_t kCodeBytes = kHourSlots * FileBytes<PString<2>>();
constexpr std::size_t kCodeLanes = 80;
static_assert(sizeof(HourArray<PString<2>>) == kCodeBytes && kCodeLanes >= kCodeBytes);

constexpr auto CodeBytesOfRole(std::size_t role) {
  std::array<std::uint8_t, kCodeLanes> bytes{};
  for (std::size_t i = 0; i < kCodeBytes; ++i) bytes[i] = i % 3 == role ? 0xFF : 0;
  return bytes;
}
constexpr auto kCodeLengths = CodeBytesOfRole(0);
constexpr auto kCodeFirstChars = CodeBytesOfRole(1);
constexpr auto kCodeSecondChars = CodeBytesOfRole(2);

void CopyCodes(const std::uint8_t* from, std::uint8_t* to) {
  std::uint8_t in[kCodeLanes + 2] = {};
  std::memcpy(in + 2, from, kCodeBytes);
  std::uint8_t out[kCodeLanes];
  for (std::size_t i = 0; i < kCodeLanes; ++i) {
    const std::uint8_t afterLength = in[i + 1] != 0 ? 0xFF : 0;
    const std::uint8_t afterTwo = in[i] > 1 ? 0xFF : 0;
    out[i] = in[i + 2] & (kCodeLengths[i] | (kCodeFirstChars[i] & afterLength) |
                          (kCodeSecondChars[i] & afterTwo));
  }
  std::memcpy(to, out, kCodeBytes);
}

// Reals that follow each other both in the record and in the image, such as the hourly values,
// gathered so that they are converted as one run.
template <typename Real, typename Byte>
struct RealRun {
  std::span<Real> reals;
  Byte* image = nullptr;

  // Adds values, which lie at the given place of the image, if they carry the run on.
  bool Extend(std::span<Real> values, Byte* at) {
    if (reals.empty() || values.data() != reals.data() + reals.size() ||
        at != image + reals.size() * kRealBytes) {
      return false;
    }
    reals = std::span(reals.data(), reals.size() + values.size());
    return true;
  }
};

// Writes the image in file order, every byte of it. A real is stored as eight bytes whose top
// two are 0; the field after it is written later and overwrites them. A run of reals is converted
// before anything else is written.
class ImageWriter {
 public:
  ImageWriter(DayImage& image, RealConversion conversion)
      : next_(image.data()), conversion_(conversion) {}

  ImageWriter& At(std::size_t, std::string_view) { return *this; }
  void Skip(std::size_t bytes) {
    PutPendingReals();
    std::memset(next_, 0, bytes);
    next_ += bytes;
  }
  template <typename T>
  void Unused(const T&) {
    Skip(FileBytes<T>());
  }
  template <typename T>
  void Field(const T& value) {
    PutPendingReals();
    next_ = Put(next_, value);
  }
  void Field(const double& value) { PutReals(std::span(&value, 1)); }
  template <typename T, std::size_t N>
  void Fields(std::span<const T, N> values) {
    PutPendingReals();
    std::uint8_t* next = next_;
    for (const T& value : values) next = Put(next, value);
    next_ = next;
  }
  template <std::size_t N>
  void Fields(std::span<const double, N> values) {
    PutReals(values);
  }
  void Fields(std::span<const PString<2>, kHourSlots> codes) {
    PutPendingReals();
    CopyCodes(reinterpret_cast<const std::uint8_t*>(codes.data()), next_);
    next_ += kCodeBytes;
  }
  void Grid(const HourPlantArray<double>& grid) {
    PutPendingReals();
    PutRealGrid(grid, next_, conversion_);
    next_ += kGridSlots * kRealBytes;
  }
  void Grid(const HourPlantArray<bool>& grid) {
    PutPendingReals();
    // Through a copy of the pointer: a byte written through the member could change the member.
    std::uint8_t* const out = next_;
    const bool* flags = grid.front().data();
    for (std::size_t i = 0; i < kGridSlots; ++i) {
      out[i] = static_cast<std::uint8_t>(flags[i] ? 1 : 0) & kPlantSlotBytes[i];
    }
    next_ += kGridSlots;
  }
  void PutPendingReals() {
    if (pending_.reals.empty()) return;
    PutRealRun(pending_.reals, pending_.image, conversion_);
    pending_ = {};
  }

 private:
  static std::uint8_t* Put(std::uint8_t* out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    return out + 2;
  }
  static std::uint8_t* Put(std::uint8_t* out, std::int8_t value) {
    *out = static_cast<std::uint8_t>(value);
    return out + 1;
  }
  static std::uint8_t* Put(std::uint8_t* out, std::uint8_t value) {
    *out = value;
    return out + 1;
  }
  static std::uint8_t* Put(std::uint8_t* out, bool value) {
    *out = value ? 1 : 0;
    return out + 1;
  }
  static std::uint8_t* Put(std::uint8_t* out, char value) {
    *out = static_cast<std::uint8_t>(value);
    return out + 1;
  }
  template <std::size_t N>
  static std::uint8_t* Put(std::uint8_t* out, const PString<N>& text) {
    const std::uint8_t length = text.length;
    out[0] = length;
    CopyText<N>(text.chars.data(), length, out + 1);
    return out + 1 + N;
  }

  void PutReals(std::span<const double> values) {
    if (!pending_.Extend(values, next_)) {
      PutPendingReals();
      pending_ = {values, next_};
    }
    next_ += values.size() * kRealBytes;
  }

  std::uint8_t* next_;
  RealConversion conversion_;
  RealRun<const double, std::uint8_t> pending_;
};

// Looks at the lengths of the strings alone, in file order, before anything is read: a length
// beyond the string's maximum refuses the image. The first pass only tells whether there is one,
// the hourly codes' lengths at once; the second, only then, names the first such string.
template <bool kNamesFault>
class StringCheck {
 public:
  explicit StringCheck(std::span<const std::uint8_t, kDayStateBytes> image) : image_(image) {}

  StringCheck& At(std::size_t offset, std::string_view field) {
    position_ = offset;
    if constexpr (kNamesFault) field_ = field;
    return *this;
  }
  void Skip(std::size_t) {}
  // What belongs to no plant is not read.
  template <typename T>
  void Unused(const T&) {
    position_ += FileBytes<T>();
  }
  template <typename T>
  void Field(const T&) {
    if constexpr (requires { T{}.chars.size(); }) {
      const std::uint8_t length = image_[position_];
      const bool beyond = length > T{}.chars.size();
      if constexpr (kNamesFault) {
        if (beyond && fault_.Accepted()) fault_ = {DayImageFault::kStringLength, field_, length};
      } else {
        beyond_ = beyond_ | beyond;
      }
    }
    position_ += FileBytes<T>();
  }
  template <typename T, std::size_t N>
  void Fields(std::span<const T, N> values) {
    if constexpr (requires { T{}.chars.size(); }) {
      for (const T& value : values) Field(value);
    } else {
      position_ += N * FileBytes<T>();
    }
  }
  void Fields(std::span<const PString<2>, kHourSlots> codes) {
    if constexpr (kNamesFault) {
      for (const PString<2>& code : codes) Field(code);
    } else {
      std::uint8_t longest = 0;
      for (std::size_t i = 0; i < kCodeBytes; ++i) {
        longest = std::max<std::uint8_t>(longest, image_[position_ + i] & kCodeLengths[i]);
      }
      beyond_ = beyond_ || longest > 2;
      position_ += kCodeBytes;
    }
  }
  bool Beyond() const { return beyond_; }
  const DayImageCheck& Fault() const { return fault_; }

 private:
  std::span<const std::uint8_t, kDayStateBytes> image_;
  std::size_t position_ = 0;
  std::string_view field_;
  bool beyond_ = false;
  DayImageCheck fault_;
};

DayImageCheck CheckStrings(std::span<const std::uint8_t, kDayStateBytes> image,
                           const DayState& layout) {
  StringCheck<false> any(image);
  VisitDayFields(layout, any);
  if (!any.Beyond()) return {};
  StringCheck<true> first(image);
  VisitDayFields(layout, first);
  return first.Fault();
}

// Reads every field of the record from an image whose strings are checked: what belongs to no
// plant is set to 0, bytes behind a string's length are dropped.
class ImageReader {
 public:
  ImageReader(std::span<const std::uint8_t, kDayStateBytes> image, RealConversion conversion)
      : next_(image.data()), conversion_(conversion) {}

  ImageReader& At(std::size_t, std::string_view) { return *this; }
  void Skip(std::size_t bytes) { next_ += bytes; }
  template <typename T>
  void Unused(T& value) {
    value = T{};
    next_ += FileBytes<T>();
  }
  template <typename T>
  void Field(T& value) {
    next_ = Take(next_, value);
  }
  void Field(double& value) { TakeReals(std::span(&value, 1)); }
  template <typename T, std::size_t N>
  void Fields(std::span<T, N> values) {
    const std::uint8_t* next = next_;
    for (T& value : values) next = Take(next, value);
    next_ = next;
  }
  template <std::size_t N>
  void Fields(std::span<double, N> values) {
    TakeReals(values);
  }
  void Fields(std::span<PString<2>, kHourSlots> codes) {
    CopyCodes(next_, reinterpret_cast<std::uint8_t*>(codes.data()));
    next_ += kCodeBytes;
  }
  void Grid(HourPlantArray<double>& grid) {
    TakeRealGrid(next_, grid, conversion_);
    next_ += kGridSlots * kRealBytes;
  }
  void Grid(HourPlantArray<bool>& grid) {
    bool* flags = grid.front().data();
    for (std::size_t i = 0; i < kGridSlots; ++i) flags[i] = (next_[i] & kPlantSlotBytes[i]) != 0;
    next_ += kGridSlots;
  }
  void TakePendingReals() {
    if (pending_.reals.empty()) return;
    TakeRealRun(pending_.image, pending_.reals, conversion_);
    pending_ = {};
  }

 private:
  static const std::uint8_t* Take(const std::uint8_t* in, std::int16_t& value) {
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
    return in + 2;
  }
  static const std::uint8_t* Take(const std::uint8_t* in, std::int8_t& value) {
    value = static_cast<std::int8_t>(*in);
    return in + 1;
  }
  static const std::uint8_t* Take(const std::uint8_t* in, std::uint8_t& value) {
    value = *in;
    return in + 1;
  }
  static const std::uint8_t* Take(const std::uint8_t* in, bool& value) {
    value = *in != 0;
    return in + 1;
  }
  static const std::uint8_t* Take(const std::uint8_t* in, char& value) {
    value = static_cast<char>(*in);
    return in + 1;
  }
  template <std::size_t N>
  static const std::uint8_t* Take(const std::uint8_t* in, PString<N>& text) {
    const std::uint8_t length = in[0];
    text.length = length;
    CopyText<N>(in + 1, length, text.chars.data());
    return in + 1 + N;
  }

  void TakeReals(std::span<double> values) {
    if (!pending_.Extend(values, next_)) {
      TakePendingReals();
      pending_ = {values, next_};
    }
    next_ += values.size() * kRealBytes;
  }

  const std::uint8_t* next_;
  RealConversion conversion_;
  RealRun<double, const std::uint8_t> pending_;
};

// Finds the offset of a field in the layout, at compile time.
class FieldOffset {
 public:
  explicit constexpr FieldOffset(std::string_view field) : field_(field) {}

  constexpr FieldOffset& At(std::size_t offset, std::string_view field) {
    if (field == field_) offset_ = offset;
    return *this;
  }
  constexpr void Skip(std::size_t) {}
  template <typename T>
  constexpr void Unused(const T&) {}
  template <typename T>
  constexpr void Field(const T&) {}
  template <typename T, std::size_t N>
  constexpr void Fields(std::span<const T, N>) {}
  constexpr std::size_t Offset() const { return offset_; }

 private:
  std::string_view field_;
  std::size_t offset_ = kDayStateBytes;
};

constexpr std::size_t OffsetOf(std::string_view field) {
  const DayState day{};
  FieldOffset offset(field);
  VisitDayFields(day, offset);
  return offset.Offset();
}

// The fields that address arrays or choose a plant, read from the image before the record is.
struct Indices {
  int hour = 0;
  int selectedPlant = 0;
  int autoPlant = 0;
  int autoPlantUsed = 0;
  int selectStep = 0;
};

static_assert(std::is_same_v<decltype(DayState::hour), std::int8_t> &&
                  std::is_same_v<decltype(DayState::selectedPlant), std::int8_t> &&
                  std::is_same_v<decltype(DayState::autoPlant), std::int8_t> &&
                  std::is_same_v<decltype(DayState::autoPlantUsed), std::int8_t> &&
                  std::is_same_v<decltype(DayState::selectStep), std::int8_t>,
              "the index fields are single signed bytes");

Indices ImageIndices(std::span<const std::uint8_t, kDayStateBytes> image) {
  constexpr std::size_t kHour = OffsetOf("hour");
  constexpr std::size_t kSelectedPlant = OffsetOf("selectedPlant");
  constexpr std::size_t kAutoPlant = OffsetOf("autoPlant");
  constexpr std::size_t kAutoPlantUsed = OffsetOf("autoPlantUsed");
  constexpr std::size_t kSelectStep = OffsetOf("selectStep");
  static_assert(std::max({kHour, kSelectedPlant, kAutoPlant, kAutoPlantUsed, kSelectStep}) <
                kDayStateBytes);
  const auto at = [&image](std::size_t offset) { return static_cast<std::int8_t>(image[offset]); };
  return {.hour = at(kHour),
          .selectedPlant = at(kSelectedPlant),
          .autoPlant = at(kAutoPlant),
          .autoPlantUsed = at(kAutoPlantUsed),
          .selectStep = at(kSelectStep)};
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// The fields that address arrays or choose a plant must lie in their ranges; the first one
// that does not is the fault.
DayImageCheck CheckIndices(const Indices& day) {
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

// Both are compiled once with everything they call inlined, and on x86-64 once more for AVX2,
// so that their byte loops take 32 bytes at a time where the processor has it.
[[gnu::always_inline]] inline DayImage Encode(const DayState& day, RealConversion conversion) {
  DayImage image;
  ImageWriter writer(image, conversion);
  VisitDayFields(day, writer);
  writer.PutPendingReals();
  return image;
}

// The record is read only from an image that is accepted, so that a refused one leaves it as it
// was.
[[gnu::always_inline]] inline DayImageCheck Decode(
    std::span<const std::uint8_t, kDayStateBytes> image, DayState& day, RealConversion conversion) {
  const DayImageCheck strings = CheckStrings(image, day);
  if (!strings.Accepted()) return strings;
  const DayImageCheck indices = CheckIndices(ImageIndices(image));
  if (!indices.Accepted()) return indices;
  ImageReader reader(image, conversion);
  VisitDayFields(day, reader);
  reader.TakePendingReals();
  return {};
}

[[gnu::flatten]] DayImage EncodePortable(const DayState& day) {
  return Encode(day, RealConversion::kPortable);
}
[[gnu::flatten]] DayImageCheck DecodePortable(std::span<const std::uint8_t, kDayStateBytes> image,
                                              DayState& day) {
  return Decode(image, day, RealConversion::kPortable);
}

#if KV_REAL_RUNS_AVX2
[[gnu::flatten, gnu::target("avx2")]] DayImage EncodeAvx2(const DayState& day) {
  return Encode(day, RealConversion::kAvx2);
}
[[gnu::flatten, gnu::target("avx2")]] DayImageCheck DecodeAvx2(
    std::span<const std::uint8_t, kDayStateBytes> image, DayState& day) {
  return Decode(image, day, RealConversion::kAvx2);
}
#endif

}  // namespace

DayImage EncodeDayState(const DayState& day) {
  return EncodeDayState(day, FastestRealConversion());
}

DayImage EncodeDayState(const DayState& day, [[maybe_unused]] RealConversion conversion) {
#if KV_REAL_RUNS_AVX2
  if (conversion == RealConversion::kAvx2) return EncodeAvx2(day);
#endif
  return EncodePortable(day);
}

DayImageCheck DecodeDayStateChecked(std::span<const std::uint8_t> image, DayState& day) {
  return DecodeDayStateChecked(image, day, FastestRealConversion());
}

DayImageCheck DecodeDayStateChecked(std::span<const std::uint8_t> image, DayState& day,
                                    [[maybe_unused]] RealConversion conversion) {
  if (image.size() != kDayStateBytes) {
    return {DayImageFault::kImageSize, "image", static_cast<long>(image.size())};
  }
#if KV_REAL_RUNS_AVX2
  if (conversion == RealConversion::kAvx2) return DecodeAvx2(image.first<kDayStateBytes>(), day);
#endif
  return DecodePortable(image.first<kDayStateBytes>(), day);
}

bool DecodeDayState(std::span<const std::uint8_t> image, DayState& day) {
  return DecodeDayStateChecked(image, day).Accepted();
}

}  // namespace core
