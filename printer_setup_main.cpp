// The printer set-up program: writes drucker.kfg for the simulator's hard copy.
#include "platform/launcher/launcher.h"
#include "setup/printer_setup.h"

namespace {

constexpr platform::ProgramInfo kPrinterSetup{
    "printer_setup", "",
    "Stellt den Drucker für die Hardcopy des Simulators ein und schreibt drucker.kfg.\n"
    "Sets up the printer for the simulator's hard copy and writes drucker.kfg.\n",
    false};

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(argc, argv, kPrinterSetup,
                              [](platform::Pc& pc) { setup::RunPrinterSetup(pc); });
}
