// The front end that shows the emulated PC in a real terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/pc/front_end.h"

namespace platform {

// A front end on the controlling terminal, or nullptr with the reason in error. Muted, it does
// not ring the terminal's bell; the speaker is shown beside the screen either way.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(bool muted, std::string& error);

}  // namespace platform
