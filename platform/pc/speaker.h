// The PC speaker of the emulated PC, kept as a timeline of tone changes and bells that the front
// ends play and the tests read.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

// The tone logged for the bell of character 7.
inline constexpr int kBellHertz = 800;

class EmulatedSpeaker final : public Speaker {
 public:
  EmulatedSpeaker(Machine& machine, FrontEnd& frontEnd) : machine_(machine), frontEnd_(frontEnd) {}

  void Sound(int hertz) override;
  void NoSound() override { Sound(0); }
  void PlaySweep(const ToneSweep& sweep) override;
  void Bell();

  const std::vector<SpeakerEvent>& Timeline() const { return timeline_; }

 private:
  Machine& machine_;
  FrontEnd& frontEnd_;
  std::vector<SpeakerEvent> timeline_;
};

// Writes the timeline as lines "ms hz", a bell as "ms hz bell". False when the file cannot be
// written.
bool WriteSpeakerLog(const std::filesystem::path& file, const std::vector<SpeakerEvent>& timeline);

}  // namespace platform
