// One key press as a short string: the character itself, or a two-letter code for an extended
// key ("ah" for Alt-H).
#pragma once

#include <string>

#include "platform/pc.h"

namespace printer {

std::string ReadKeyCode(platform::Keyboard& keyboard);

}  // namespace printer
