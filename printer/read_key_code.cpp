// Placeholder: owner replaces this file.
#include "printer/read_key_code.h"

namespace printer {
std::string ReadKeyCode(platform::Keyboard& keyboard) { return std::string(1, keyboard.ReadKey()); }
}  // namespace printer
