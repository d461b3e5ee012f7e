// Reads arbitrary bytes as drucker.kfg through the emulated DOS, as both programs do. A file of
// six bytes or more gives its first six as the configuration; a shorter one is no file, and
// the configuration stays as it was. The low bit of the first byte picks the case of the
// file's name on the host, which the DOS matches either way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pc/dos.h"
#include "printer/printer_config.h"

namespace {

class NoPrinter final : public platform::PrinterSink {
 public:
  bool Writable() override { return false; }
  bool Write(std::span<const std::uint8_t>) override { return false; }
};

const std::filesystem::path& Directory() {
  static const std::filesystem::path directory = [] {
    std::string path = (std::filesystem::temp_directory_path() / "kv-kfg-fuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    return std::filesystem::path(path);
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& directory = Directory();
  std::error_code ignored;
  std::filesystem::remove(directory / "drucker.kfg", ignored);
  std::filesystem::remove(directory / "DRUCKER.KFG", ignored);
  const char* name = size > 0 && (data[0] & 1) != 0 ? "DRUCKER.KFG" : "drucker.kfg";
  {
    std::ofstream file(directory / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  NoPrinter printer;
  platform::DosConfig config;
  config.drives[2] = directory;
  platform::EmulatedDos dos(std::move(config), printer);

  const printer::PrinterConfig before{1, 2, 3, 4, 5, 6};
  printer::PrinterConfig read = before;
  const bool ok = printer::ReadConfigFile(dos, read);
  if (ok != (size >= printer::kConfigBytes)) __builtin_trap();
  if (!ok && read != before) __builtin_trap();
  if (ok) {
    const auto bytes = printer::ConfigBytes(read);
    if (!std::equal(bytes.begin(), bytes.end(), data)) __builtin_trap();
  }
  return 0;
}
