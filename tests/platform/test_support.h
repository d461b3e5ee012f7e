// Small fixtures of the platform tests: a temporary directory and a printer sink in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/host/printer_sink.h"
#include "tests/temp_dir.h"

namespace platform::testing {

using kvtest::TempDir;

class MemoryPrinterSink final : public PrinterSink {
 public:
  bool Writable() override { return writable; }
  bool Write(std::span<const std::uint8_t> data) override {
    if (!writable) return false;
    bytes.insert(bytes.end(), data.begin(), data.end());
    return true;
  }
  std::string Text() const { return {bytes.begin(), bytes.end()}; }

  bool writable = true;
  std::vector<std::uint8_t> bytes;
};

}  // namespace platform::testing
