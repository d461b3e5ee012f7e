/*
 * Asks statvfs for the size and free space of a directory's file system and caps both figures for
 * the emulated drive.
 */
#include "platform/host/host_disk_space.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace platform {

// The cap is applied while the count is unsigned, so a huge value cannot turn negative in the
// cast.
std::int64_t ReportedBytes(std::uint64_t hostBytes) {
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(hostBytes, static_cast<std::uint64_t>(kLargestReportedBytes)));
}

std::optional<HostDiskSpace> ReadHostDiskSpace(const std::filesystem::path& directory) {
  struct statvfs info {};
  if (::statvfs(directory.c_str(), &info) != 0) return std::nullopt;
  // Block counts are in units of f_frsize: 1000 blocks of 4096 give 4,096,000 bytes.
  const std::uint64_t unit = info.f_frsize;
  return HostDiskSpace{ReportedBytes(info.f_blocks * unit), ReportedBytes(info.f_bavail * unit)};
}

}  // namespace platform
