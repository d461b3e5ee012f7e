// Where the bytes sent to LPT1 go: the port's status follows the sink, and every byte of the
// BIOS print call, the DOS device "LPT1" and the screen print is written to it unchanged and in
// order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How long a printer may stay busy before it counts as dead: the hard copy gives up on it, and
// a sink that has taken nothing for that long reads off line.
inline constexpr int kPrinterBusyLimitMs = 5000;
// The bytes a sink holds back before it writes them on, as much as a printer's own buffer.
inline constexpr std::size_t kPrinterBufferBytes = 4096;

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // True while bytes can be written.
  virtual bool Writable() = 0;
  // Writes all bytes or reports false. A sink may hold them back until Flush.
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  // Passes on what the sink holds back: at the end of a printout and of the run.
  virtual bool Flush() { return true; }
  // The program is being ended from outside: nothing more is waited for.
  virtual void Abandon() {}

  // The status port 379h: DF ready, CF off line. A sink with more states (paper end, error)
  // answers them here.
  virtual std::uint8_t PortStatus() { return Writable() ? 0xDF : 0xCF; }
  // The BIOS printer status: 90 not busy and selected, 08 busy with an I/O error.
  virtual std::uint8_t BiosStatus() { return Writable() ? 0x90 : 0x08; }
};

// Appends to a host file, opened at the first use, through a buffer that is written when it is
// full and at each Flush. Off line while the file cannot be opened.
class FilePrinterSink final : public PrinterSink {
 public:
  explicit FilePrinterSink(std::filesystem::path file) : file_(std::move(file)) {}
  ~FilePrinterSink() override;
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;

  bool Writable() override;
  bool Write(std::span<const std::uint8_t> bytes) override;
  bool Flush() override;

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
};

// The sink that the option --printer=VALUE names: a file. nullptr with the reason in error
// when the value names nothing usable.
std::unique_ptr<PrinterSink> MakePrinterSink(std::string_view value, std::string& error);

}  // namespace platform
