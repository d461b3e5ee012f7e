/*
 * Logs each sound with the front end's clock, then passes it on to the front end.
 */
#include "platform/pc/speaker.h"

#include <fstream>

namespace platform {

void EmulatedSpeaker::Sound(int hertz) {
  if (hertz < 0) hertz = 0;
  timeline_.push_back({frontEnd_.NowMs(), hertz});
  frontEnd_.SpeakerChanged(machine_, hertz);
}

void EmulatedSpeaker::PlaySweep(const ToneSweep& sweep) {
  // The whole sweep is logged at once from a single start time, so its entries can lie ahead of
  // the clock: offset 50 from 1000 is logged as 1050.
  const std::int64_t startMs = frontEnd_.NowMs();
  timeline_.reserve(timeline_.size() + static_cast<std::size_t>(SweepSteps(sweep)));
  ForEachSweepStep(sweep, [&](std::int64_t offsetMs, int hertz) {
    timeline_.push_back({startMs + offsetMs, hertz < 0 ? 0 : hertz});
  });
  frontEnd_.SpeakerSweep(machine_, sweep);
}

void EmulatedSpeaker::Bell() {
  timeline_.push_back({frontEnd_.NowMs(), kBellHertz, true});
  frontEnd_.Bell(machine_);
}

bool WriteSpeakerLog(const std::filesystem::path& file, const std::vector<SpeakerEvent>& timeline) {
  std::ofstream out(file);
  for (const SpeakerEvent& event : timeline) {
    out << event.atMs << ' ' << event.hertz << (event.bell ? " bell\n" : "\n");
  }
  // Closing flushes the buffer, so an error that shows only then still reaches the result.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace platform
