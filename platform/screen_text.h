// The visible text screen as lines: what the screen dumps write and the tests compare.
#pragma once

#include <string>
#include <vector>

#include "platform/front_end.h"

namespace platform {

struct VisibleText {
  std::vector<std::string> lines;       // 25 lines of UTF-8, 40 or 80 characters, blanks kept
  std::vector<std::string> attributes;  // 25 lines, two upper-case hex digits per cell
};

VisibleText ReadVisibleText(const TextScreenView& view);
VisibleText ReadVisibleText(const Machine& machine);

}  // namespace platform
