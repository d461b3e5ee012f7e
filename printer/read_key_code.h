// One key press as a short string: the character itself, or a two-letter code for an extended
// key ("ah" for Alt-H).
#pragma once

#include <string>

#include "platform/pc/pc.h"

namespace printer {

// Waits for one key press and takes exactly it from the buffer. An extended key whose scan code
// has no code of its own gives "x" and the scan code in two lower-case hex digits ("x47" for
// Home): it equals no code of the table and passes for none of the characters callers test.
std::string ReadKeyCode(platform::Keyboard& keyboard);

}  // namespace printer
