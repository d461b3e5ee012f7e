// The siren of a breakdown on the emulated PC: what the speaker log and the virtual clock of the
// headless front end show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/day_rules.h"
#include "platform/pc/speaker.h"
#include "tests/ui/ui_rig.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden log was written by the siren as 6806 separate tones and delays of 2 ms, started at
// 1234 ms and followed by a tone of 440 Hz.
TEST(SirenOnThePc, SpeakerLogAndClockAsWithSeparateTones) {
  uitest::Rig rig;
  rig.pc.Time().Delay(1234);
  core::Siren(rig.ctx.sound);
  EXPECT_EQ(rig.pc.Time().NowMs(), 1234 + 13612);
  rig.pc.Sound().Sound(440);

  uitest::TempDir dir;
  ASSERT_TRUE(platform::WriteSpeakerLog(dir.Path() / "speaker.log", rig.pc.SpeakerTimeline()));
  const std::string golden =
      ReadFile(std::filesystem::path(KV_SOURCE_DIR) / "tests/ui/siren_speaker.log");
  ASSERT_FALSE(golden.empty());
  EXPECT_TRUE(dir.ReadFile("speaker.log") == golden) << "the log differs from the golden file";
}

}  // namespace
