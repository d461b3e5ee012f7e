/*
 * Hands each printed byte to the sink and turns a refused one into a fixed BIOS status.
 */
#include "platform/pc/printer_port.h"

namespace platform {

namespace {
constexpr std::uint8_t kBiosBusyWithError = 0x08;
}  // namespace

std::uint8_t EmulatedPrinterPort::BiosPrint(std::uint8_t byte) {
  if (!sink_.Writable() || !sink_.Write({&byte, 1})) return kBiosBusyWithError;
  return sink_.BiosStatus();
}

}  // namespace platform
