// Names and texts from outside (file names, paths) as the reports show them: a name can hold any
// byte, and a control character that reached the teacher's terminal would act on it.
#pragma once

#include <string>
#include <string_view>

namespace evaluation {

// The text with every control character (C0, DEL, C1), every character that turns the direction
// of text or breaks a line, and every byte that is no part of valid UTF-8 written as \xNN, one
// escape per byte; everything else as it is.
std::string ShownText(std::string_view text);

}  // namespace evaluation
