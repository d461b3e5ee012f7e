// The run of a program on the emulated PC, the same for the launcher of the command line and
// for the web page's.
#pragma once

#include <functional>

#include "platform/launcher/launcher.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/front_end.h"

namespace platform {

// Builds the PC from config over the front end and runs the program on it until it returns or
// ends through Dos::Halt; the result is its exit code. ended sees the PC as the program left
// it, and how it ended, before the PC goes away.
int RunOnPc(PcConfig config, FrontEnd& frontEnd, ProgramHost& host,
            const std::function<void(Pc&, ProgramHost&)>& program,
            const std::function<void(EmulatedPc&, const ProgramExit&)>& ended);

}  // namespace platform
