#include "platform/launcher/program_run.h"

#include <utility>

namespace platform {

int RunOnPc(PcConfig config, FrontEnd& frontEnd, ProgramHost& host,
            const std::function<void(Pc&, ProgramHost&)>& program,
            const std::function<void(EmulatedPc&, int exitCode)>& ended) {
  EmulatedPc pc(std::move(config), frontEnd);
  int exitCode = 0;
  try {
    program(pc, host);
  } catch (const ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  ended(pc, exitCode);
  return exitCode;
}

}  // namespace platform
