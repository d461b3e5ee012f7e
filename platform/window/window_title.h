// The window's title: the program's name, what the speaker does while it cannot be heard, and
// the window's own keys (F1 help, F11 full screen, F12 sound off and on), which no program uses.
#pragma once

#include <string>
#include <string_view>

namespace platform::window {

// What the title says about the sound and the window's keys.
struct TitleState {
  bool muted = false;
  bool noAudioDevice = false;  // then F12 has nothing to switch
  bool help = false;           // the program has a help for F1
};

// speaker: the indicator's text (SpeakerIndicator) while the speaker cannot be heard, otherwise
// empty.
std::string WindowTitle(std::string_view program, const TitleState& state,
                        std::u32string_view speaker);

}  // namespace platform::window
