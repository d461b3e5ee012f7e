// The printer configuration: the six bytes of drucker.kfg, in field order.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/pc.h"

namespace printer {

inline constexpr char kConfigFileName[] = "drucker.kfg";
inline constexpr std::size_t kConfigBytes = 6;

struct PrinterConfig {
  std::uint8_t pinCount = 0;
  std::uint8_t initCode = 0;
  std::uint8_t lineSpacingCode = 0;
  std::uint8_t lineSpacingAmount = 0;
  std::uint8_t graphicsCode1 = 0;
  std::uint8_t graphicsCode2 = 0;
  bool operator==(const PrinterConfig&) const = default;
};

// The values of the set-up program when no file exists: 09 40 33 18 4C FF.
inline constexpr PrinterConfig kStartingConfig{9, 64, 51, 24, 76, 255};

std::array<std::uint8_t, kConfigBytes> ConfigBytes(const PrinterConfig& config);
PrinterConfig ConfigFromBytes(const std::array<std::uint8_t, kConfigBytes>& bytes);

// Reads drucker.kfg by its bare name from the current directory of the current drive. A file
// that cannot be opened or holds fewer than six bytes gives false and leaves config unchanged:
// both programs treat a short file as a missing one. Bytes after the sixth are not read.
bool ReadConfigFile(platform::Dos& dos, PrinterConfig& config);

}  // namespace printer
