// Random breakdowns of the thermal plants and the gas turbines, with the siren.
#include "common/cp437.h"
#include "core/day_rules.h"
#include "core/plant_pass.h"

namespace core {
namespace {

// Up from 100 Hz to 1500 Hz, twice down to 500 Hz and up again, then down to 100 Hz: 6806 steps
// of 2 ms.
constexpr platform::ToneRamp kSirenRamps[] = {
    {100, 1500, 1, 2}, {1500, 500, 1, 2}, {500, 1500, 1, 2},
    {1500, 500, 1, 2}, {500, 1500, 1, 2}, {1500, 100, 1, 2},
};

struct BreakdownTexts {
  PString<80> message;
  PString<40> text1;
  PString<40> text2;
  PString<40> text3;
};

// The texts of a breakdown in code page 437, converted once.
const BreakdownTexts& Cp437BreakdownTexts() {
  static const BreakdownTexts texts = [] {
    BreakdownTexts converted{};
    converted.message.Assign(platform::Cp437(" S t ö r f a l l "));
    converted.text1.Assign(" ");
    converted.text2.Assign(platform::Cp437("   S t ö r f a l l  !"));
    converted.text3.Assign(platform::Cp437(" Kraftwerk außer Betrieb"));
    return converted;
  }();
  return texts;
}

}  // namespace

void TestBreakdown(DayState& day, RandomSource& random, SoundOutput& sound) {
  const int p = day.plantIndex;
  if (p >= 1 && p <= kPlants) TestBreakdown(day, day.hour, p, random.Next(), sound);
}

void BreakDown(DayState& day, SoundOutput& sound) {
  const int p = day.plantIndex;
  if (p < 1 || p > kPlants) return;
  const BreakdownTexts& texts = Cp437BreakdownTexts();
  day.message = texts.message;
  day.plantText1[p] = texts.text1;
  day.plantText2[p] = texts.text2;
  day.plantText3[p] = texts.text3;
  Siren(sound);
  day.plan[day.hour][p] = 0;
  day.output[day.hour][p] = 0;
}

void Siren(SoundOutput& sound) {
  sound.NoSound();
  sound.PlaySweep({platform::SweepName::kSiren, kSirenRamps});
  sound.NoSound();
}

}  // namespace core
