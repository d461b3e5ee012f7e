// Placeholder: owner replaces this file.
#include "platform/terminal/terminal_front_end.h"

namespace platform {
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error) {
  error = "the terminal front end is not available";
  return nullptr;
}
}  // namespace platform
