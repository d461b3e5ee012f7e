/*
 * Runs a program on a PC built for it and turns a thrown ProgramExit into an ordinary result.
 */
#include "platform/launcher/program_run.h"

#include <utility>

namespace platform {

int RunOnPc(PcConfig config, FrontEnd& frontEnd, ProgramHost& host,
            const std::function<void(Pc&, ProgramHost&)>& program,
            const std::function<void(EmulatedPc&, const ProgramExit&)>& ended) {
  EmulatedPc pc(std::move(config), frontEnd);
  ProgramExit end;
  // Another exception passes through, and ended is then not called.
  try {
    program(pc, host);
  } catch (const ProgramExit& exit) {
    end = exit;
  }
  ended(pc, end);
  return end.exitCode;
}

}  // namespace platform
