// Small fixtures of the platform tests: a temporary directory and a printer sink in memory.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/printer_sink.h"

namespace platform::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-platform-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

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
