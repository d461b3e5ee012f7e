// The size and free space of the host file system that holds a drive's directory, as a drive
// of the emulated PC reports them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// The save dialogue shows the free space in nine digits inside its frame; a larger disk
// reports that much, as DOS once reported at most 2 GB.
inline constexpr std::int64_t kLargestReportedBytes = 999'999'999;

struct HostDiskSpace {
  std::int64_t capacity = 0;   // bytes, at most kLargestReportedBytes
  std::int64_t available = 0;  // bytes an unprivileged user may still write, likewise capped
};

// A count of host bytes as a drive reports it.
std::int64_t ReportedBytes(std::uint64_t hostBytes);

// nullopt when the file system cannot be asked (the directory is gone, for instance).
std::optional<HostDiskSpace> ReadHostDiskSpace(const std::filesystem::path& directory);

}  // namespace platform
