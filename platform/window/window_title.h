// The window's title: the program's name, what the speaker does while it cannot be heard, and
// the window's own keys (F11 full screen, F12 sound off and on), which no program uses.
#pragma once

#include <string>
#include <string_view>

namespace platform::window {

// speaker: the indicator's text (SpeakerIndicator) while the speaker cannot be heard, otherwise
// empty.
std::string WindowTitle(std::string_view program, bool muted, std::u32string_view speaker);

}  // namespace platform::window
