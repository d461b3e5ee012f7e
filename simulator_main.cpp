// The simulator: one day of electricity supply, hour by hour.
#include "platform/launcher/launcher.h"
#include "ui/day_cycle.h"
#include "ui/program_context.h"

namespace {

constexpr platform::ProgramInfo kSimulator{
    "simulator", "[ADAPTER]",
    "KALVANOR: ein Tag der Stromversorgung, Stunde für Stunde geplant.\n"
    "KALVANOR: one day of electricity supply, planned hour by hour.\n"
    "\n"
    "ADAPTER: C (CGA), M (MCGA), E (EGA), E64 (EGA 64 KB), EM (EGA mono),\n"
    "  H (Hercules) oder V (VGA); ohne ihn wird die Grafikkarte erkannt.\n"
    "  H (Hercules) or V (VGA); without it the graphics adapter is detected.\n"};

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(argc, argv, kSimulator, [](platform::Pc& pc) {
    ui::ProgramContext context(pc);
    ui::RunDay(context);
  });
}
