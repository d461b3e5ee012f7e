/*
 * Decides whether the bytes of a handed-in day count for a round: size, decoding, plausibility,
 * the built-in tables and last the round's demand. The first check that fails returns its status
 * and message with an empty day. The round's own day is rebuilt from the seed on each call, so
 * nothing is kept between calls.
 */
#include "classroom/hand_in.h"

#include "core/day_rules.h"
#include "evaluation/day_files.h"
#include "evaluation/day_plausibility.h"
#include "platform/pc/clock.h"

namespace classroom {
namespace {

// The platform's random numbers as the rules take them, seeded as the simulator seeds them.
class SeededRandom final : public core::RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : random_(seed) { random_.Randomize(); }
  double Next() override { return random_.Next(); }

 private:
  platform::EmulatedRandom random_;
};

// Empty when the day's demand is that of the round's day.
std::string RoundMismatch(const core::DayState& day, const core::DayState& round) {
  for (int k = 0; k <= core::kLastHour; ++k) {
    if (day.demand[k] != round.demand[k]) {
      return "Der Tag gehört nicht zu dieser Runde: die Abnahme der Stunde " + std::to_string(k) +
             " ist eine andere";
    }
  }
  return {};
}

}  // namespace

core::DayState StartOfRoundDay(std::uint64_t seed) {
  core::DayState day{};
  SeededRandom random(seed);
  core::SetUpDay(day, random);
  core::BalanceHourZero(day);
  // The round trip through the record's encoding gives this day the same precision as a decoded
  // hand-in; RoundMismatch compares with !=, so unrounded reals could differ from an honest day.
  core::DayState stored{};
  core::DecodeDayState(core::EncodeDayState(day), stored);
  return stored;
}

HandInCheck CheckHandIn(std::span<const std::uint8_t> image, std::uint64_t seed) {
  HandInCheck check;
  // Only a longer image is refused here; a shorter one goes on to the decoder, whose refusal
  // becomes a 400.
  if (image.size() > core::kDayStateBytes) {
    return {413, "Ein Tag hat genau 7111 Bytes, dieser hat mehr", {}};
  }
  const core::DayImageCheck decoded = core::DecodeDayStateChecked(image, check.day);
  if (!decoded.Accepted()) {
    return {400, "Kein lesbarer Tag: " + evaluation::RefusalText(decoded), {}};
  }
  const std::string implausible = evaluation::CheckDayPlausibility(check.day);
  if (!implausible.empty()) return {400, "Kein Tag des Simulators: " + implausible, {}};
  const std::string edited = evaluation::EditedTablesText(check.day);
  if (!edited.empty()) return {400, "Kein Tag des Simulators: " + edited, {}};
  const std::string mismatch = RoundMismatch(check.day, StartOfRoundDay(seed));
  if (!mismatch.empty()) return {400, mismatch, {}};
  return check;
}

}  // namespace classroom
