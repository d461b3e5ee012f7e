// The printer set-up program: writes drucker.kfg for the simulator's hard copy.
#include "platform/launcher/launcher.h"
#include "setup/printer_setup.h"

int main(int argc, char** argv) {
  return platform::RunProgram(argc, argv, "printer_setup",
                              [](platform::Pc& pc) { setup::RunPrinterSetup(pc); });
}
