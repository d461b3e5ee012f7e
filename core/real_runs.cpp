// The portable conversion goes through a run in pieces of a fixed size. The hours still to come
// hold zeros, most of a record saved early in the day: a piece of zeros is written or read as
// zeros at once. Another piece is turned into an array of words first: that loop touches nothing
// but the two arrays, so that the compiler turns it into vector operations, and the stores of
// eight bytes at a distance of six stay apart from it.
#include "core/real_runs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/real_image.h"
#include "core/real_runs_avx2.h"

namespace core {
namespace {

constexpr std::size_t kPiece = 64;
constexpr std::size_t kGridReals = std::size_t{kHourSlots} * kPlantSlots;
static_assert(sizeof(HourPlantArray<double>) == kGridReals * sizeof(double),
              "the rows of a grid lie side by side");

// Four at a time, so that the counting and testing of the loop is shared.
void StoreWords(std::span<const std::uint64_t> words, std::uint8_t* out) {
  const std::uint64_t* word = words.data();
  std::size_t left = words.size();
  for (; left >= 4; left -= 4, word += 4, out += 4 * kRealBytes) {
    StoreRealWord(out, word[0]);
    StoreRealWord(out + kRealBytes, word[1]);
    StoreRealWord(out + 2 * kRealBytes, word[2]);
    StoreRealWord(out + 3 * kRealBytes, word[3]);
  }
  for (; left > 0; --left, ++word, out += kRealBytes) StoreRealWord(out, *word);
}

// A piece whose first or last value is not zero is not looked at further.
bool AllZero(std::span<const double> values) {
  const std::uint64_t ends = __builtin_bit_cast(std::uint64_t, values.front()) |
                             __builtin_bit_cast(std::uint64_t, values.back());
  if (ends << 1 != 0) return false;
  std::uint64_t any = 0;
  for (const double value : values) any |= __builtin_bit_cast(std::uint64_t, value) << 1;
  return any == 0;
}

// Eight bytes at a time, and the last six; a piece whose first real has an exponent is not looked
// at further.
bool AllZero(std::span<const std::uint8_t> bytes) {
  if (bytes.front() != 0) return false;
  std::uint64_t any = LoadRealWord(bytes.data() + bytes.size() - kRealBytes) << 16;
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) any |= LoadRealWord(bytes.data() + i);
  return any == 0;
}

// Two at a time: for a piece this short, the string instruction that the compiler would make of
// one memset takes longer than the stores.
void ClearReals(std::span<double> values) {
  std::size_t i = 0;
  for (; i + 2 <= values.size(); i += 2) std::memset(values.data() + i, 0, 2 * sizeof(double));
  if (i < values.size()) values[i] = 0.0;
}

// A magnitude beyond the largest real, which no day of the simulation reaches, sends the whole
// piece through the slower conversion that saturates.
void ConvertPiece(std::span<const double> values, std::uint64_t* words) {
  std::uint64_t beyond = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    words[i] = RealWordInRange(values[i]);
    beyond |= BeyondLargest(values[i]);
  }
  if (beyond >> 63 != 0) {
    for (std::size_t i = 0; i < values.size(); ++i) words[i] = RealWord(values[i]);
  }
}

void PutPiece(std::span<const double> values, std::uint8_t* out) {
  if (AllZero(values)) {
    std::memset(out, 0, values.size() * kRealBytes);
    return;
  }
  std::uint64_t words[kPiece];
  ConvertPiece(values, words);
  StoreWords(std::span(words, values.size()), out);
}

void TakePiece(const std::uint8_t* in, std::span<double> values) {
  if (AllZero(std::span(in, values.size() * kRealBytes))) {
    ClearReals(values);
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = RealFromWord(LoadRealWord(in + i * kRealBytes));
  }
}

}  // namespace

bool CanConvert(RealConversion conversion) {
  switch (conversion) {
    case RealConversion::kPortable:
      return true;
    case RealConversion::kAvx2:
#if KV_REAL_RUNS_AVX2
      return avx2::ProcessorHasAvx2();
#else
      return false;
#endif
  }
  return false;
}

RealConversion FastestRealConversion() {
  return CanConvert(RealConversion::kAvx2) ? RealConversion::kAvx2 : RealConversion::kPortable;
}

// AVX2 converts a run whole, zeros as fast as other values; a run that needs saturation goes the
// portable way.
void PutRealRun(std::span<const double> values, std::uint8_t* out,
                [[maybe_unused]] RealConversion conversion) {
#if KV_REAL_RUNS_AVX2
  if (conversion == RealConversion::kAvx2 &&
      avx2::PutRealsInRange(values.data(), values.size(), out)) {
    return;
  }
#endif
  for (std::size_t done = 0; done < values.size(); done += kPiece) {
    PutPiece(values.subspan(done, std::min(kPiece, values.size() - done)), out + done * kRealBytes);
  }
}

// The grid is converted as one run; element 0 of each hour is cleared afterwards, hour by hour
// without a loop.
void PutRealGrid(const HourPlantArray<double>& grid, std::uint8_t* out, RealConversion conversion) {
  PutRealRun(std::span(grid.front().data(), kGridReals), out, conversion);
  [out]<std::size_t... h>(std::index_sequence<h...>) {
    (std::memset(out + h * kPlantSlots * kRealBytes, 0, kRealBytes), ...);
  }
  (std::make_index_sequence<kHourSlots>{});
}

void TakeRealRun(const std::uint8_t* in, std::span<double> values,
                 [[maybe_unused]] RealConversion conversion) {
#if KV_REAL_RUNS_AVX2
  if (conversion == RealConversion::kAvx2) {
    avx2::TakeReals(in, values.size(), values.data());
    return;
  }
#endif
  for (std::size_t done = 0; done < values.size(); done += kPiece) {
    TakePiece(in + done * kRealBytes, values.subspan(done, std::min(kPiece, values.size() - done)));
  }
}

void TakeRealGrid(const std::uint8_t* in, HourPlantArray<double>& grid, RealConversion conversion) {
  TakeRealRun(in, std::span(grid.front().data(), kGridReals), conversion);
  [&grid]<std::size_t... h>(std::index_sequence<h...>) {
    ((grid[h][0] = 0.0), ...);
  }
  (std::make_index_sequence<kHourSlots>{});
}

}  // namespace core
