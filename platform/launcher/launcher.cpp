// Placeholder: owner replaces this file.
#include "platform/launcher/launcher.h"

namespace platform {
int RunProgram(int, char**, std::string_view, const std::function<void(Pc&)>&) { return 0; }
}  // namespace platform
