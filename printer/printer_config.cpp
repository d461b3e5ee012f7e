/*
 * Turns the configuration into its six bytes and back and reads it from the file; ConfigBytes and
 * ConfigFromBytes must keep the same order.
 */
#include "printer/printer_config.h"

#include <memory>

namespace printer {

std::array<std::uint8_t, kConfigBytes> ConfigBytes(const PrinterConfig& config) {
  return {config.pinCount,          config.initCode,      config.lineSpacingCode,
          config.lineSpacingAmount, config.graphicsCode1, config.graphicsCode2};
}

PrinterConfig ConfigFromBytes(const std::array<std::uint8_t, kConfigBytes>& bytes) {
  return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
}

bool ReadConfigFile(platform::Dos& dos, PrinterConfig& config) {
  std::unique_ptr<platform::RecordFile> file;
  if (dos.OpenFile(kConfigFileName, kConfigBytes, platform::OpenMode::kRead, file) != 0) {
    return false;
  }
  std::array<std::uint8_t, kConfigBytes> bytes{};
  const int readResult = file->ReadRecord(bytes);
  // Closed before the result is looked at, so that a failed read does not skip the close.
  file->Close();
  if (readResult != 0) return false;
  config = ConfigFromBytes(bytes);
  return true;
}

}  // namespace printer
