#include "platform/pc/speaker_indicator.h"

namespace platform {

void SpeakerIndicator::ToneChanged(int hertz) {
  // A tone switched on ends a sweep, as it does on the speaker.
  sound_ = hertz > 0 ? Sound::kTone : Sound::kNone;
}

void SpeakerIndicator::SweepStarted(SweepName name) {
  switch (name) {
    case SweepName::kSiren:
      sound_ = Sound::kSiren;
      break;
  }
}

void SpeakerIndicator::BellRung(std::int64_t nowMs) {
  bellRung_ = true;
  bellEndsMs_ = nowMs + kBellFlashMs;
}

std::u32string_view SpeakerIndicator::TextAt(std::int64_t nowMs) const {
  // The bell sounds over the tone, so its flash covers the tone's name for a moment.
  if (bellRung_ && nowMs < bellEndsMs_) return U"♪ Piep";
  switch (sound_) {
    case Sound::kNone:
      break;
    case Sound::kTone:
      return U"♪ Ton";
    case Sound::kSiren:
      return U"♪ Sirene";
  }
  return {};
}

int SpeakerIndicator::MsUntilChange(std::int64_t nowMs) const {
  if (!bellRung_ || nowMs >= bellEndsMs_) return -1;
  return static_cast<int>(bellEndsMs_ - nowMs);
}

}  // namespace platform
