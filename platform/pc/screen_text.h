// The visible text screen as lines: what the screen dumps write and the tests compare.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/front_end.h"

namespace platform {

struct VisibleText {
  std::vector<std::string> lines;       // 25 lines of UTF-8, 40 or 80 characters, blanks kept
  std::vector<std::string> attributes;  // 25 lines, two upper-case hex digits per cell
};

VisibleText ReadVisibleText(const TextScreenView& view);
VisibleText ReadVisibleText(const Machine& machine);

// What stays readable of the text screen when a program has ended (the list of adapters, a
// graphics error, the closing message of the printer set-up): its rows without trailing
// blanks and without the blank rows above and below, each ended by a line feed. Nothing while
// graphics is shown.
std::string LastScreenText(const Machine& machine);

}  // namespace platform
