// The simulator: one day of electricity supply, hour by hour.
#include "platform/launcher/launcher.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

int main(int argc, char** argv) {
  return platform::RunProgram(argc, argv, "simulator", [](platform::Pc& pc) {
    ui::ProgramContext context(pc);
    ui::RunDay(context);
  });
}
