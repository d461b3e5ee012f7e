// Random breakdowns of the thermal plants and the gas turbines, with the siren.
#include "common/cp437.h"
#include "core/day_rules.h"

namespace core {
namespace {

constexpr double kNuclearRisk = 0.003;  // per hour
constexpr double kOtherRisk = 0.0028;

// Up from 100 Hz to 1500 Hz, twice down to 500 Hz and up again, then down to 100 Hz: 6806 steps
// of 2 ms.
constexpr platform::ToneRamp kSirenRamps[] = {
    {100, 1500, 1, 2}, {1500, 500, 1, 2}, {500, 1500, 1, 2},
    {1500, 500, 1, 2}, {500, 1500, 1, 2}, {1500, 100, 1, 2},
};

}  // namespace

// The number is drawn whether or not the plant is already out of service.
void TestBreakdown(DayState& day, RandomSource& random, SoundOutput& sound) {
  const int p = day.plantIndex;
  if (p < 1 || p > kPlants) return;
  const int h = day.hour;
  const double risk = p == kKE ? kNuclearRisk : kOtherRisk;
  if (random.Next() < risk && !day.outOfService[h][p]) {
    day.outOfService[h + 1][p] = true;
    if (day.output[h][p] > 0) day.breakdownHour[h + 1] = true;
    BreakDown(day, sound);
  }
}

void BreakDown(DayState& day, SoundOutput& sound) {
  const int p = day.plantIndex;
  if (p < 1 || p > kPlants) return;
  day.message.Assign(platform::Cp437(" S t ö r f a l l "));
  day.plantText1[p].Assign(" ");
  day.plantText2[p].Assign(platform::Cp437("   S t ö r f a l l  !"));
  day.plantText3[p].Assign(platform::Cp437(" Kraftwerk außer Betrieb"));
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
