// Each run is converted in pieces of a fixed size into an array of words and then stored: the
// conversion loop touches nothing but the two arrays, so that the compiler turns it into vector
// operations, and the stores of eight bytes at a distance of six stay apart from it.
#include "core/real_runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/real_image.h"

namespace core {
namespace {

constexpr std::size_t kPiece = 64;

void StoreWord(std::uint8_t* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word; ++i)
      out[i] = static_cast<std::uint8_t>(word >> (8 * i));
  }
}

// Four at a time, so that the counting and testing of the loop is shared.
void StoreWords(std::span<const std::uint64_t> words, std::uint8_t* out) {
  const std::uint64_t* word = words.data();
  std::size_t left = words.size();
  for (; left >= 4; left -= 4, word += 4, out += 4 * kRealBytes) {
    StoreWord(out, word[0]);
    StoreWord(out + kRealBytes, word[1]);
    StoreWord(out + 2 * kRealBytes, word[2]);
    StoreWord(out + 3 * kRealBytes, word[3]);
  }
  for (; left > 0; --left, ++word, out += kRealBytes) StoreWord(out, *word);
}

// The hours still to come hold zeros, most of a record saved early in the day: such pieces are
// written as zeros at once. A piece whose first or last value is not zero is not looked at
// further.
bool AllZero(std::span<const double> values) {
  const std::uint64_t ends = __builtin_bit_cast(std::uint64_t, values.front()) |
                             __builtin_bit_cast(std::uint64_t, values.back());
  if (ends << 1 != 0) return false;
  std::uint64_t any = 0;
  for (const double value : values) any |= __builtin_bit_cast(std::uint64_t, value) << 1;
  return any == 0;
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

// Pieces of whole hours, copied row by row from the grid.
constexpr std::size_t kPieceHours = kPiece / kPlantSlots;
constexpr std::size_t kRowBytes = sizeof(HourPlantArray<double>::value_type);

}  // namespace

void PutRealGrid(const HourPlantArray<double>& grid, std::uint8_t* out) {
  for (std::size_t first = 0; first < grid.size(); first += kPieceHours) {
    const std::size_t hours = std::min(kPieceHours, grid.size() - first);
    double values[kPiece];
    for (std::size_t h = 0; h < hours; ++h) {
      std::memcpy(values + h * kPlantSlots, grid[first + h].data(), kRowBytes);
    }
    for (std::size_t h = 0; h < hours; ++h) values[h * kPlantSlots] = 0.0;
    PutPiece(std::span(values, hours * kPlantSlots), out + first * kPlantSlots * kRealBytes);
  }
}

void PutRealRun(std::span<const double> values, std::uint8_t* out) {
  for (std::size_t done = 0; done < values.size(); done += kPiece) {
    PutPiece(values.subspan(done, std::min(kPiece, values.size() - done)), out + done * kRealBytes);
  }
}

}  // namespace core
