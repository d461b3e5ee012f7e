/*
 * Plays short scripts of speaker events to a fresh indicator and checks after each step the text
 * it shows and the milliseconds until that text changes by itself. The time is passed in as a
 * number, so nothing here waits. Tone and siren last until another event ends them, while the bell
 * covers them for kBellFlashMs and then gives way to what was there before.
 */
#include "platform/pc/speaker_indicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// One thing that happens to the speaker at atMs, and what the indicator shows right after it.
struct Step {
  // kLook sends no event: it only lets the time move on to atMs and reads the indicator.
  enum class Kind { kTone, kSiren, kBell, kLook };
  Kind kind;
  std::int64_t atMs;
  int hertz;  // kTone
  std::u32string shown;
  // -1 means that no change is due until something else happens.
  int msUntilChange;
};

TEST(SpeakerIndicator, ShowsTheSoundWhileItLastsAndTheBellForAMoment) {
  using K = Step::Kind;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The flash includes its first millisecond but not its end: rung at 100, it has 1 ms left at 100
  // + kBellFlashMs - 1 and is gone one later. Ringing again at 300 counts the full time from 300.
  const std::vector<Case> cases = {
      {"quiet", {{K::kLook, 0, 0, U"", -1}}},
      {"a tone until it is switched off",
       {{K::kTone, 10, 440, U"♪ Ton", -1},
        {K::kTone, 500, 880, U"♪ Ton", -1},
        {K::kTone, 1000, 0, U"", -1}}},
      {"the siren's sweep until the tone is switched off",
       {{K::kTone, 0, 0, U"", -1},
        {K::kSiren, 0, 0, U"♪ Sirene", -1},
        {K::kLook, 13611, 0, U"♪ Sirene", -1},
        {K::kTone, 13612, 0, U"", -1}}},
      {"a tone switched on ends the sweep",
       {{K::kSiren, 0, 0, U"♪ Sirene", -1}, {K::kTone, 500, 600, U"♪ Ton", -1}}},
      {"the bell flashes and goes",
       {{K::kBell, 100, 0, U"♪ Piep", kBellFlashMs},
        {K::kLook, 100 + kBellFlashMs - 1, 0, U"♪ Piep", 1},
        {K::kLook, 100 + kBellFlashMs, 0, U"", -1}}},
      {"a bell rung again flashes anew",
       {{K::kBell, 0, 0, U"♪ Piep", kBellFlashMs},
        {K::kBell, 300, 0, U"♪ Piep", kBellFlashMs},
        {K::kLook, 300 + kBellFlashMs - 1, 0, U"♪ Piep", 1}}},
      {"a bell over the siren, then the siren again",
       {{K::kSiren, 0, 0, U"♪ Sirene", -1},
        {K::kBell, 50, 0, U"♪ Piep", kBellFlashMs},
        {K::kLook, 50 + kBellFlashMs, 0, U"♪ Sirene", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpeakerIndicator indicator;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.atMs);
      switch (step.kind) {
        case K::kTone:
          indicator.ToneChanged(step.hertz);
          break;
        case K::kSiren:
          indicator.SweepStarted(SweepName::kSiren);
          break;
        case K::kBell:
          indicator.BellRung(step.atMs);
          break;
        case K::kLook:
          break;
      }
      EXPECT_EQ(std::u32string(indicator.TextAt(step.atMs)), step.shown);
      EXPECT_EQ(indicator.MsUntilChange(step.atMs), step.msUntilChange);
    }
  }
}

}  // namespace
}  // namespace platform
