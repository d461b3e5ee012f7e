// The DOS of the emulated PC: drives A to D on host directories, searches, record files, the
// devices, interrupt vectors and the command line.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_io.h"
#include "platform/host/printer_sink.h"
#include "platform/pc/pc.h"
#include "platform/pc/record_file.h"

namespace platform {

inline constexpr int kDriveCount = 4;  // A to D

// The handlers that vectors can hold: the BIOS screen print (interrupt 5 at start) and a
// handler that returns at once (every other vector, interrupt 7 among them).
inline constexpr InterruptVector kPrintScreenHandler = 0xF000FF54;
inline constexpr InterruptVector kReturnHandler = 0xF000FF53;

struct DosConfig {
  // The host directory of each drive. A drive without one, or with one that does not exist,
  // is a drive that is not ready (no diskette); letters beyond D are no drives at all.
  std::array<std::optional<std::filesystem::path>, kDriveCount> drives;
  DriveNumber startDrive = 2;
  // Fixed free space per drive, in bytes; writes that do not fit fail. -1: cannot be read.
  std::array<std::optional<std::int64_t>, kDriveCount> freeSpace;
  std::string programName;
  std::vector<std::string> args;
  // The calls by which files are written; a test's own make them fail.
  HostCalls* host = &SystemHostCalls();
};

class EmulatedDos final : public Dos {
 public:
  EmulatedDos(DosConfig config, PrinterSink& printer);

  DriveNumber CurrentDrive() override { return current_; }
  void SelectDrive(DriveNumber drive) override;
  std::int64_t DiskSize() override;
  std::int64_t DiskFree() override;

  int FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec) override;
  int FindNext(SearchRec& rec) override;

  int OpenFile(std::string_view name, std::size_t recordSize, OpenMode mode,
               std::unique_ptr<RecordFile>& file) override;
  int EraseFile(std::string_view name) override;

  InterruptVector GetIntVec(int number) override;
  void SetIntVec(int number, InterruptVector vector) override;

  int ParamCount() override { return static_cast<int>(config_.args.size()); }
  std::string ParamStr(int n) override;

  [[noreturn]] void Halt(int exitCode) override;

 private:
  // The directory of the current drive, or the DOS error why there is none.
  int CurrentDirectory(std::filesystem::path& directory) const;
  int OpenHostFile(const std::filesystem::path& directory, std::string_view name,
                   std::size_t recordSize, OpenMode mode, std::unique_ptr<RecordFile>& file);

  DosConfig config_;
  PrinterSink& printer_;
  DriveNumber current_;
  std::array<std::shared_ptr<DriveSpace>, kDriveCount> space_;
  std::array<InterruptVector, 256> vectors_;
};

}  // namespace platform
