// Decodes arbitrary bytes as a day file and, when they are accepted, runs a few passes of
// the hour loop and the day's results on them. A day that the core has worked on must
// always save and load again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

// Random numbers from the input itself, so that the fuzzer reaches the breakdowns too.
class InputRandom final : public core::RandomSource {
 public:
  explicit InputRandom(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  double Next() override {
    const std::uint8_t byte = bytes_[next_++ % bytes_.size()];
    return byte / 256.0;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

constexpr int kPasses = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  core::DayState day{};
  if (!core::DecodeDayState(input, day)) return 0;

  InputRandom random(input);
  core_test::SilentSound sound;
  core::CheckEntryValue(day);
  if (core::CanChooseAutoPlant(day)) core::ChooseAutoPlant(day);
  for (int pass = 0; pass < kPasses; ++pass) {
    core::RunHourPass(day, random, sound);
    if (day.hour == core::kLastHour) break;
    ++day.hour;
  }
  core::ComputeDayResults(day);

  const core::DayImage image = core::EncodeDayState(day);
  core::DayState loaded{};
  if (!core::DecodeDayState(image, loaded)) __builtin_trap();
  if (core::EncodeDayState(loaded) != image) __builtin_trap();
  return 0;
}
