// Placeholder: owner replaces this file.
#include "platform/window/window_front_end.h"

namespace platform {
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(std::string& error) {
  error = "the window front end is not available";
  return nullptr;
}
}  // namespace platform
