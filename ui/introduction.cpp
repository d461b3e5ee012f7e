// Placeholder until the chart is drawn: owner replaces this file.
#include "ui/introduction.h"

namespace ui {
void ShowIntroduction(ProgramContext&) {}
}  // namespace ui
