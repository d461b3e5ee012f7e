#include "ui/introduction.h"

#include "charts/demand_chart.h"

namespace ui {
namespace {

// Plain reads: the second byte of an extended key counts as a character of its own, so Right
// (scan code 77, the code of "M") ends the wait too.
void WaitForMenuKey(ProgramContext& ctx) {
  for (;;) {
    const char key = ctx.pc.Keys().ReadKey();
    if (key == 'M' || key == 'm') return;
  }
}

}  // namespace

void ShowIntroduction(ProgramContext& ctx) {
  for (int k = 0; k <= core::kLastHour; ++k) ctx.day.totalOutput[k] = 0.0;
  ctx.day.hour = core::kLastHour;
  charts::ShowDemandChart(ctx, 'M');
  ctx.day.hour = 0;
  WaitForMenuKey(ctx);
}

}  // namespace ui
