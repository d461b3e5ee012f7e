// The parallel port LPT1 of the emulated PC: its status register and the BIOS printer service,
// both on the printer sink.
#pragma once

#include "platform/host/printer_sink.h"
#include "platform/pc/pc.h"

namespace platform {

class EmulatedPrinterPort final : public PrinterPort {
 public:
  explicit EmulatedPrinterPort(PrinterSink& sink) : sink_(sink) {}

  std::uint8_t ReadStatusPort() override { return sink_.PortStatus(); }
  std::uint8_t BiosStatus() override { return sink_.BiosStatus(); }
  std::uint8_t BiosPrint(std::uint8_t byte) override;

 private:
  PrinterSink& sink_;
};

}  // namespace platform
