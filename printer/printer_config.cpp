#include "printer/printer_config.h"

namespace printer {

std::array<std::uint8_t, kConfigBytes> ConfigBytes(const PrinterConfig& config) {
  return {config.pinCount,          config.initCode,      config.lineSpacingCode,
          config.lineSpacingAmount, config.graphicsCode1, config.graphicsCode2};
}

PrinterConfig ConfigFromBytes(const std::array<std::uint8_t, kConfigBytes>& bytes) {
  return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
}

}  // namespace printer
