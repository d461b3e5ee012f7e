/*
 * Reads and writes whole host files and lists folders, handing failures back as errno values. A
 * write takes one of two paths. CreateNew writes straight under the final name, since no earlier
 * contents can be lost there. Replace builds the new contents under a temporary name and renames
 * that over the target, so a failure before the rename leaves the old file as it was.
 */
#include "platform/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/host/host_fd.h"
#include "platform/host/host_io.h"
#include "platform/host/replacement_file.h"

namespace platform {
namespace {

int WriteAndSync(HostFd& fd, std::span<const std::uint8_t> bytes) {
  if (!WriteAll(fd.Get(), bytes)) return errno != 0 ? errno : EIO;
  if (::fsync(fd.Get()) != 0) return errno;
  // The close is checked as well, because a file system may report a delayed write error only
  // here.
  return fd.Close();
}

int CreateNew(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // O_EXCL makes the test for an existing file and the creation one step, so no other process can
  // slip a file in between.
  HostFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Open()) return errno;
  const int error = WriteAndSync(fd, bytes);
  // Reached only when this call created the file, so the unlink removes an incomplete new file and
  // not somebody's old one.
  if (error != 0) {
    ::unlink(file.c_str());
  } else {
    SyncFolder(file.parent_path());
  }
  return error;
}

// The bytes go to a replacement file beside the target, which takes the target's mode and
// owner and is renamed over it once it is whole and on the disk.
int Replace(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  std::optional<struct stat> replaced;
  // lstat looks at the name itself, so a symbolic link is refused with EINVAL instead of being
  // replaced. A missing target is fine: replaced then stays empty and there is no mode or owner to
  // take over.
  if (::lstat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return EINVAL;
    replaced = info;
  }
  HostCalls& host = SystemHostCalls();
  // The temporary file has to be in the target's own folder, because rename cannot move a file
  // across file systems.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  RemoveStaleReplacementFiles(folder);
  std::filesystem::path temporary;
  // The replacement stays locked while it is open, so that no other save removes it as stale.
  HostFd fd(CreateReplacementFile(host, folder, replaced, temporary));
  if (!fd.Open()) return errno;
  // A write that takes zero bytes sets no errno; starting from 0 lets that case come back as EIO.
  errno = 0;
  const int error = WriteAll(fd.Get(), bytes, host)
                        ? CommitReplacementFile(host, fd.Get(), temporary, file)
                        : (errno != 0 ? errno : EIO);
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

HostFileContents ReadHostFile(const std::filesystem::path& file) {
  HostFileContents contents;
  HostFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd.Open() || ::fstat(fd.Get(), &info) != 0) {
    contents.error = errno;
    return contents;
  }
  if (S_ISDIR(info.st_mode)) {
    contents.error = EISDIR;
    return contents;
  }
  contents.size = info.st_size;
  if (contents.size > kHostFileReadLimit) {
    contents.error = EFBIG;
    return contents;
  }
  // One byte more than the size tells a file that grew while it was read.
  contents.bytes.resize(static_cast<std::size_t>(contents.size) + 1);
  const ssize_t got = ReadAll(fd.Get(), contents.bytes);
  if (got < 0) {
    contents.error = errno;
    contents.bytes.clear();
    return contents;
  }
  // A file of 100 bytes is read into a buffer of 101, and the unused byte is cut off here. A file
  // that shrank meanwhile gives its shorter length.
  contents.bytes.resize(static_cast<std::size_t>(got));
  contents.size = got;
  return contents;
}

bool IsHostDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

HostDirectoryListing ListHostDirectory(const std::filesystem::path& directory) {
  HostDirectoryListing listing;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code kindError;
    // An entry whose kind cannot be found out counts as a file and stays in the list; its error is
    // kept apart so that it does not end the loop.
    if (entries->is_directory(kindError)) continue;
    listing.fileNames.push_back(entries->path().filename().string());
  }
  if (error) {
    listing.error = error.value();
    // A walk that broke off gives no names, so a partial list is not taken for the whole folder.
    listing.fileNames.clear();
  }
  std::sort(listing.fileNames.begin(), listing.fileNames.end());
  return listing;
}

int WriteHostFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                  HostWriteMode mode) {
  return mode == HostWriteMode::kCreateNew ? CreateNew(file, bytes) : Replace(file, bytes);
}

}  // namespace platform
