// The front end that shows the emulated PC in a real terminal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/pc/front_end.h"

namespace platform {

// A front end on the controlling terminal, or nullptr with the reason in error. Muted, it does
// not ring the terminal's bell; the speaker is shown beside the screen either way. F1 shows
// help, the program's help text, where there is one; the text must outlive the front end.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(bool muted, std::string& error,
                                               std::string_view help = {});

}  // namespace platform
