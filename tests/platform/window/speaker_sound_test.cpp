/*
 * Checks the samples of a square wave speaker, mostly by counting sign changes over a known time,
 * which gives the frequency. SetTone, RingBell and StartSweep set what a SpeakerSound plays, and
 * Fill turns that into samples and moves its time forward. Time passes by the number of samples
 * taken, so the tests need neither a clock nor a sound device.
 */
#include "platform/window/speaker_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc/speaker.h"

namespace platform::window {
namespace {

constexpr int kRate = 44100;

// Takes the next ms milliseconds out of the sound; 100 ms are 4410 samples. Each call goes on
// where the one before ended, so the order of calls matters.
std::vector<std::int16_t> Samples(SpeakerSound& sound, int ms) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate) * ms / 1000);
  sound.Fill(samples);
  return samples;
}

// Sign changes between neighbouring samples that are not silent: two per period.
int ZeroCrossings(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                  std::size_t to = std::string::npos) {
  // Cuts the default npos, or an end past the data, to the number of samples.
  to = std::min(to, samples.size());
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // A zero on either side does not count, so the start or end of silence adds no crossing.
    if ((samples[i - 1] > 0 && samples[i] < 0) || (samples[i - 1] < 0 && samples[i] > 0)) {
      ++crossings;
    }
  }
  return crossings;
}

bool Silent(const std::vector<std::int16_t>& samples) {
  for (std::int16_t s : samples) {
    if (s != 0) return false;
  }
  return true;
}

TEST(SpeakerSound, ToneIsASquareWaveOfItsFrequency) {
  for (const int hertz : {19, 440, 1000, 3000, 10000}) {
    SCOPED_TRACE(hertz);
    SpeakerSound sound(kRate);
    sound.SetTone(hertz);
    const std::vector<std::int16_t> second = Samples(sound, 1000);
    // At 10000 Hz a period is 4.41 samples, so the fraction has to be carried along: periods cut
    // to 4 samples would give 22050 crossings instead of 20000.
    EXPECT_NEAR(ZeroCrossings(second), 2 * hertz, 1);
    for (std::int16_t s : second) ASSERT_EQ(std::abs(s), kSpeakerAmplitude);
  }
}

TEST(SpeakerSound, SilenceWhenNoToneCanBeHeard) {
  struct Case {
    const char* what;
    int hertz;
  };
  // At half the sample rate a period is just two samples long; from there on silence is expected
  // instead of a false pitch.
  for (const Case& c : std::vector<Case>{{"switched off", 0},
                                         {"negative", -440},
                                         {"half the sample rate", kRate / 2},
                                         {"above the sample rate", 1'193'180}}) {
    SCOPED_TRACE(c.what);
    SpeakerSound sound(kRate);
    sound.SetTone(c.hertz);
    EXPECT_TRUE(Silent(Samples(sound, 100)));
  }
  SpeakerSound sound(kRate);
  sound.SetTone(-440);
  EXPECT_FALSE(sound.ToneOn());
}

TEST(SpeakerSound, WaveContinuesAcrossBuffersAndChangesOfTone) {
  SpeakerSound whole(kRate);
  whole.SetTone(440);
  const std::vector<std::int16_t> expected = Samples(whole, 500);

  SpeakerSound pieces(kRate);
  pieces.SetTone(440);
  std::vector<std::int16_t> got;
  // These sizes add up to 11613 of the 22050 samples. The pieces equal the whole only if the phase
  // is kept from one Fill to the next.
  for (const int size : {1, 511, 1024, 77, 10000}) {
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(size));
    pieces.Fill(buffer);
    got.insert(got.end(), buffer.begin(), buffer.end());
  }
  std::vector<std::int16_t> rest(expected.size() - got.size());
  pieces.Fill(rest);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);

  // The program's tone changes take effect with the next buffer.
  pieces.SetTone(1000);
  EXPECT_NEAR(ZeroCrossings(Samples(pieces, 1000)), 2000, 1);
  pieces.SetTone(0);
  EXPECT_TRUE(Silent(Samples(pieces, 50)));
}

TEST(SpeakerSound, BellSoundsOverTheToneAndEnds) {
  SpeakerSound sound(kRate);
  sound.SetTone(440);
  sound.RingBell();
  EXPECT_TRUE(sound.BellRinging());
  const std::vector<std::int16_t> second = Samples(sound, 1000);
  const std::size_t bellEnd = static_cast<std::size_t>(kRate) * kBellMs / 1000;
  // The bell replaces the tone rather than mixing with it, so each stretch has the count of its
  // own frequency. The slack of 2 allows for periods cut at the ends.
  EXPECT_NEAR(ZeroCrossings(second, 0, bellEnd), 2 * kBellHertz * kBellMs / 1000, 2);
  EXPECT_NEAR(ZeroCrossings(second, bellEnd), 2 * 440 * (1000 - kBellMs) / 1000, 2);
  EXPECT_FALSE(sound.BellRinging());
  EXPECT_TRUE(sound.ToneOn());
}

TEST(SpeakerSound, BellWithoutToneIsFollowedBySilence) {
  SpeakerSound sound(kRate);
  sound.RingBell();
  std::vector<std::int16_t> bell = Samples(sound, kBellMs / 2);
  EXPECT_TRUE(sound.BellRinging()) << "still ringing half way";
  EXPECT_FALSE(Silent(bell));
  const std::vector<std::int16_t> after = Samples(sound, kBellMs);
  EXPECT_FALSE(sound.BellRinging());
  // The second half of the bell takes up the start of this buffer; the extra sample makes up for
  // lengths that were rounded down.
  const std::size_t rest = static_cast<std::size_t>(kRate) * kBellMs / 2 / 1000 + 1;
  EXPECT_TRUE(
      Silent(std::vector<std::int16_t>(after.begin() + static_cast<long>(rest), after.end())));
  EXPECT_FALSE(sound.ToneOn());
}

// 400, 700 and 1000 Hz for 200 ms each.
constexpr ToneRamp kThreeSteps[] = {{400, 1000, 300, 200}};
constexpr ToneSweep kSweep{SweepName::kSiren, kThreeSteps};
// 200 ms, the length of one step: 8820 samples.
constexpr std::size_t kStepSamples = kRate / 5;

TEST(SpeakerSound, SweepPlaysItsStepsAndLeavesItsLastToneOn) {
  SpeakerSound sound(kRate);
  sound.StartSweep(kSweep);
  EXPECT_TRUE(sound.ToneOn());
  const std::vector<std::int16_t> samples = Samples(sound, 1000);
  // A fifth of a second at 400 Hz is 80 periods, or 160 crossings. The steps end after 600 ms, and
  // the last two entries expect 1000 Hz to go on.
  const int expected[] = {2 * 400 / 5, 2 * 700 / 5, 2 * 1000 / 5, 2 * 1000 / 5, 2 * 1000 / 5};
  for (std::size_t step = 0; step < 5; ++step) {
    EXPECT_NEAR(ZeroCrossings(samples, step * kStepSamples, (step + 1) * kStepSamples),
                expected[step], 2)
        << "200 ms from " << step * 200 << " ms";
  }
}

TEST(SpeakerSound, ToneSetDuringASweepEndsIt) {
  for (const int hertz : {0, 250}) {
    SCOPED_TRACE(hertz);
    SpeakerSound sound(kRate);
    sound.StartSweep(kSweep);
    // Stops inside the first step, so that most of the sweep is still to come when the tone is
    // set.
    Samples(sound, 100);
    sound.SetTone(hertz);
    const std::vector<std::int16_t> rest = Samples(sound, 800);
    // 800 ms at 250 Hz give 400 crossings. A sweep that went on would change this count, and for 0
    // it would break the silence.
    EXPECT_NEAR(ZeroCrossings(rest), 2 * hertz * 8 / 10, 2);
    EXPECT_EQ(Silent(rest), hertz == 0);
  }
}

TEST(SpeakerSound, SweepKeepsItsTimeUnderTheBell) {
  SpeakerSound sound(kRate);
  sound.StartSweep(kSweep);
  sound.RingBell();
  const std::vector<std::int16_t> samples = Samples(sound, 400);
  const std::size_t bellEnd = static_cast<std::size_t>(kRate) * kBellMs / 1000;
  EXPECT_NEAR(ZeroCrossings(samples, 0, bellEnd), 2 * kBellHertz * kBellMs / 1000, 2);
  // The sweep moves on unheard while the bell rings. Were it held back, the 700 Hz step would
  // begin later than 200 ms, and part of this stretch would still be at 400 Hz.
  EXPECT_NEAR(ZeroCrossings(samples, kStepSamples, 2 * kStepSamples), 2 * 700 / 5, 2)
      << "the second step in its own time";
}

}  // namespace
}  // namespace platform::window
