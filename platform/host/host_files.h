// Whole host files for programs that work on files outside the emulated PC's drives: read a
// file whole, list a folder, write a file whole. Failures come back as errno values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Files larger than this are not read whole; reading one fails with EFBIG.
inline constexpr std::int64_t kHostFileReadLimit = 16 * 1024 * 1024;

struct HostFileContents {
  int error = 0;          // 0, or why the file could not be read
  std::int64_t size = 0;  // the file's size in bytes, also when it was too large to read
  std::vector<std::uint8_t> bytes;
};

HostFileContents ReadHostFile(const std::filesystem::path& file);

bool IsHostDirectory(const std::filesystem::path& path);

struct HostDirectoryListing {
  int error = 0;
  std::vector<std::string> fileNames;  // the names of the files in it (no folders), sorted
};

HostDirectoryListing ListHostDirectory(const std::filesystem::path& directory);

enum class HostWriteMode {
  // An existing regular file is replaced, keeping its mode and owner, and only by a complete
  // new one; a link or another kind of file in its place fails with EINVAL.
  kReplace,
  kCreateNew,  // an existing file is left alone and the write fails with EEXIST
};

// Writes the bytes as the whole file, which is on the disk with its name when the call
// returns: 0, or errno. The one way a host file outside the drives is written in place of
// another: reports, plans, printout pictures and the journal's copies.
int WriteHostFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                  HostWriteMode mode);

}  // namespace platform
