// Four reals in one register, the integer operations of the portable conversion on each lane.
// The six bytes of two reals are moved to and from one half of the register by a byte shuffle,
// so that four reals are stored or loaded with two 16-byte accesses.
#include "core/real_runs_avx2.h"

#if KV_REAL_RUNS_AVX2

#include <immintrin.h>

#include "core/real_image.h"

namespace core::avx2 {
namespace {

using namespace real_form;

[[gnu::target("avx2")]] __m256i Broadcast(std::uint64_t value) {
  return _mm256_set1_epi64x(static_cast<long long>(value));
}

// In each half: the six bytes of the low word, those of the high word, then four zeros.
[[gnu::target("avx2")]] __m256i PackShuffle() {
  return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -128, -128, -128, -128,  //
                          0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -128, -128, -128, -128);
}

// In each half: two words of six bytes each, byte 6 0 and byte 7 a copy of byte 5, whose top bit
// is the sign: it is then where the double has it.
[[gnu::target("avx2")]] __m256i UnpackShuffle() {
  return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, -128, 5, 6, 7, 8, 9, 10, 11, -128, 11,  //
                          0, 1, 2, 3, 4, 5, -128, 5, 6, 7, 8, 9, 10, 11, -128, 11);
}

// RealWordInRange on four values; a lane of beyond is set for a magnitude beyond the largest
// real or NaN. The magnitude has no sign, so the signed comparisons of AVX2 order it. Shifts go
// through fewer of the processor's units than the other operations: the rounding and the sign
// are found by comparisons instead. A tie with an even kept part is the one case where adding
// half of the dropped part must not carry.
[[gnu::target("avx2")]] __m256i WordsInRange(const double* values, __m256i& beyond) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);
  constexpr std::uint64_t kTieBits = (std::uint64_t{1} << (kDroppedBits + 1)) - 1;
  const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
  const __m256i magnitude = _mm256_and_si256(bits, Broadcast(~kDoubleSign));
  const __m256i evenTie =
      _mm256_cmpeq_epi64(_mm256_and_si256(magnitude, Broadcast(kTieBits)), Broadcast(kHalf));
  const __m256i rounded =
      _mm256_add_epi64(_mm256_add_epi64(magnitude, Broadcast(kRoundingBias + 1)), evenTie);
  const __m256i exponent = _mm256_srli_epi64(rounded, kDoubleFractionBits);
  const __m256i fraction =
      _mm256_and_si256(_mm256_srli_epi64(rounded, kDroppedBits - 8), Broadcast(kFractionMask << 8));
  const __m256i sign = _mm256_and_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), bits),
                                        Broadcast(std::uint64_t{1} << kSignBit));
  const __m256i below = _mm256_cmpgt_epi64(Broadcast(kSmallestBits), magnitude);
  beyond = _mm256_or_si256(beyond, _mm256_cmpgt_epi64(magnitude, Broadcast(kLargestBits)));
  return _mm256_andnot_si256(below, _mm256_or_si256(_mm256_or_si256(exponent, fraction), sign));
}

// Four reals in 24 bytes; the two stores write four zeros after them.
[[gnu::target("avx2")]] void StorePacked(__m256i words, std::uint8_t* out) {
  const __m256i packed = _mm256_shuffle_epi8(words, PackShuffle());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * kRealBytes),
                   _mm256_extracti128_si256(packed, 1));
}

// Four reals as eight bytes each, in order: two zeros after them.
[[gnu::target("avx2")]] void StoreEach(__m256i words, std::uint8_t* out) {
  const __m128i low = _mm256_castsi256_si128(words);
  const __m128i high = _mm256_extracti128_si256(words, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kRealBytes), _mm_unpackhi_epi64(low, low));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * kRealBytes), high);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * kRealBytes),
                   _mm_unpackhi_epi64(high, high));
}

// Four reals from 24 bytes; the second load reads four bytes after them.
[[gnu::target("avx2")]] __m256i LoadPacked(const std::uint8_t* in) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * kRealBytes));
  return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1),
                             UnpackShuffle());
}

// Four reals loaded as eight bytes each: two bytes after them are read, and replaced as
// UnpackShuffle does.
[[gnu::target("avx2")]] __m256i LoadEach(const std::uint8_t* in) {
  const __m256i words = _mm256_set_epi64x(static_cast<long long>(LoadRealWord(in + 3 * kRealBytes)),
                                          static_cast<long long>(LoadRealWord(in + 2 * kRealBytes)),
                                          static_cast<long long>(LoadRealWord(in + kRealBytes)),
                                          static_cast<long long>(LoadRealWord(in)));
  return _mm256_shuffle_epi8(
      words, _mm256_setr_epi8(0, 1, 2, 3, 4, 5, -128, 5, 8, 9, 10, 11, 12, 13, -128, 13,  //
                              0, 1, 2, 3, 4, 5, -128, 5, 8, 9, 10, 11, 12, 13, -128, 13));
}

// RealFromWord on four words that have the sign in their top bit as well.
[[gnu::target("avx2")]] void StoreValues(__m256i words, double* values) {
  const __m256i exponent = _mm256_and_si256(words, Broadcast(0xFF));
  const __m256i sign = _mm256_and_si256(words, Broadcast(kDoubleSign));
  const __m256i biased = _mm256_add_epi64(_mm256_slli_epi64(exponent, kDoubleFractionBits),
                                          Broadcast(kExponentShift << kDoubleFractionBits));
  const __m256i fraction = _mm256_and_si256(_mm256_slli_epi64(words, kDroppedBits - 8),
                                            Broadcast(kFractionMask << kDroppedBits));
  const __m256i zero = _mm256_cmpeq_epi64(exponent, _mm256_setzero_si256());
  const __m256i bits =
      _mm256_andnot_si256(zero, _mm256_or_si256(_mm256_or_si256(sign, biased), fraction));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), bits);
}

}  // namespace

bool ProcessorHasAvx2() {
  return __builtin_cpu_supports("avx2");
}

// Groups of four while a real follows that takes the four zeros of the packed stores, four groups
// a turn so that the counting of the loop is shared; the last group, or a run of fewer than four,
// is stored word by word.
[[gnu::target("avx2")]] bool PutRealsInRange(const double* values, std::size_t count,
                                             std::uint8_t* out) {
  __m256i beyond = _mm256_setzero_si256();
  const double* const end = values + count;
  for (; end - values > 16; values += 16, out += 16 * kRealBytes) {
    for (std::size_t group = 0; group < 16; group += 4) {
      StorePacked(WordsInRange(values + group, beyond), out + group * kRealBytes);
    }
  }
  for (; end - values > 4; values += 4, out += 4 * kRealBytes) {
    StorePacked(WordsInRange(values, beyond), out);
  }
  if (count >= 4) {
    const std::size_t back = static_cast<std::size_t>(4 - (end - values));
    StoreEach(WordsInRange(values - back, beyond), out - back * kRealBytes);
    return _mm256_testz_si256(beyond, beyond) != 0;
  }
  std::uint64_t beyondOne = 0;
  for (std::size_t i = 0; i < count; ++i) {
    StoreRealWord(out + i * kRealBytes, RealWordInRange(values[i]));
    beyondOne |= BeyondLargest(values[i]);
  }
  return beyondOne >> 63 == 0;
}

[[gnu::target("avx2")]] void TakeReals(const std::uint8_t* in, std::size_t count, double* values) {
  double* const end = values + count;
  for (; end - values > 16; values += 16, in += 16 * kRealBytes) {
    for (std::size_t group = 0; group < 16; group += 4) {
      StoreValues(LoadPacked(in + group * kRealBytes), values + group);
    }
  }
  for (; end - values > 4; values += 4, in += 4 * kRealBytes) {
    StoreValues(LoadPacked(in), values);
  }
  if (count >= 4) {
    const std::size_t back = static_cast<std::size_t>(4 - (end - values));
    StoreValues(LoadEach(in - back * kRealBytes), values - back);
    return;
  }
  for (std::size_t i = 0; i < count; ++i)
    values[i] = RealFromWord(LoadRealWord(in + i * kRealBytes));
}

}  // namespace core::avx2

#endif
