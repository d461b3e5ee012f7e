// The record files that the DOS service opens: host files inside a drive's directory and the
// devices NUL and LPT1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/host/host_io.h"
#include "platform/host/printer_sink.h"
#include "platform/pc/pc.h"

namespace platform {

// The free space of a drive when a test or an option fixes it: writes that do not fit fail
// like on a full disk, and files that are emptied or erased give their bytes back.
struct DriveSpace {
  std::optional<std::int64_t> free;

  bool Take(std::int64_t bytes);
  void GiveBack(std::int64_t bytes);
};

// A host file opened for one of the modes. For OpenMode::kReplace the bytes go to temporary,
// which Close renames over target; without a successful Close the temporary is removed. The
// temporary's lock lasts as long as fd is open.
struct HostFileTarget {
  int fd = -1;
  OpenMode mode = OpenMode::kRead;
  std::filesystem::path target;
  std::filesystem::path temporary;
  std::int64_t replacedBytes = 0;  // the size of the file that a successful Close replaces
};

std::unique_ptr<RecordFile> MakeHostRecordFile(HostFileTarget target, std::size_t recordSize,
                                               std::shared_ptr<DriveSpace> space, HostCalls& host);

// The printer device: every record goes to the sink; reading finds nothing.
std::unique_ptr<RecordFile> MakePrinterDeviceFile(PrinterSink& sink, std::size_t recordSize);

// NUL: takes every record, reading finds nothing.
std::unique_ptr<RecordFile> MakeNulDeviceFile(std::size_t recordSize);

}  // namespace platform
