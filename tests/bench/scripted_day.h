// The scripted day that the benchmarks play, and one run of the simulator on the headless front
// end as the launcher starts it.
#pragma once

#include <string>
#include <utility>

#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

namespace bench {

// The monitor question, the introduction, 25 hours with a look at both charts in each, and Esc
// at the final save.
inline std::string DayKeys() {
  std::string keys = "f m ";
  for (int hour = 0; hour <= 24; ++hour) keys += "g m k m w ";
  return keys + "<Enter> <Esc>";
}

// The program's exit code, -1 when it returned without one.
inline int RunSimulator(platform::HeadlessFrontEnd& frontEnd, platform::PcConfig config) {
  platform::EmulatedPc pc(std::move(config), frontEnd);
  ui::ProgramContext context(pc);
  try {
    ui::RunDay(context);
  } catch (const platform::ProgramExit& exit) {
    return exit.exitCode;
  }
  return -1;
}

}  // namespace bench
