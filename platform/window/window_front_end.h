// The front end that shows the emulated PC in a window of its own, with the speaker's sound.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/pc/front_end.h"

namespace platform {

// A front end in a new window, or nullptr with the reason in error (no display, no video
// driver). Muted, the window starts with its sound off (F12 turns it on). F1 shows help, the
// program's help text, where there is one; the text must outlive the front end.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(bool muted, std::string& error,
                                             std::string_view help = {});

}  // namespace platform
