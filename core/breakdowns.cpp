// Random breakdowns of the thermal plants and the gas turbines, with the siren.
#include "core/day_rules.h"
#include "platform/cp437.h"

namespace core {
namespace {

constexpr double kNuclearRisk = 0.003;  // per hour
constexpr double kOtherRisk = 0.0028;
constexpr int kSirenLowHz = 100;
constexpr int kSirenTurnHz = 500;
constexpr int kSirenHighHz = 1500;
constexpr int kSirenStepMs = 2;

// Holds each frequency from `from` to `to`, both included, for one step.
void Sweep(SoundOutput& sound, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int hertz = from;; hertz += step) {
    sound.Sound(hertz);
    sound.Delay(kSirenStepMs);
    if (hertz == to) break;
  }
}

}  // namespace

void TestBreakdown(DayState& day, RandomSource& random, SoundOutput& sound) {
  const int p = day.plantIndex;
  if (p < 1 || p > kPlants) return;
  const int h = day.hour;
  const double risk = p == kKE ? kNuclearRisk : kOtherRisk;
  const double r = random.Next();
  if (r < risk && !day.outOfService[h][p]) {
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
  Sweep(sound, kSirenLowHz, kSirenHighHz);
  for (int round = 0; round < 2; ++round) {
    Sweep(sound, kSirenHighHz, kSirenTurnHz);
    Sweep(sound, kSirenTurnHz, kSirenHighHz);
  }
  Sweep(sound, kSirenHighHz, kSirenLowHz);
  sound.NoSound();
}

}  // namespace core
