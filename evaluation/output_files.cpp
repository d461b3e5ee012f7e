#include "evaluation/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "evaluation/shown_text.h"
#include "platform/host/host_io.h"
#include "platform/host/replacement_file.h"

namespace evaluation {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? "." : parent;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// The folder synced, so that a rename in it survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes through a replacement file in the target's folder, renamed over the target once it is
// whole and on the disk; the replacement is removed while still locked when anything fails.
// 0, or errno.
int WriteReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                   const std::optional<struct stat>& replaced) {
  platform::HostCalls& host = platform::SystemHostCalls();
  const std::filesystem::path folder = FolderOf(file);
  platform::RemoveStaleReplacementFiles(folder);
  std::filesystem::path temporary;
  const int fd = platform::CreateReplacementFile(host, folder, replaced, temporary);
  if (fd < 0) return errno;
  int error = 0;
  if (!platform::WriteAll(fd, bytes, host) || host.Fsync(fd) != 0 ||
      host.Rename(temporary.c_str(), file.c_str()) != 0) {
    error = errno != 0 ? errno : EIO;
    ::unlink(temporary.c_str());
  }
  ::close(fd);
  if (error == 0) SyncFolder(folder);
  return error;
}

}  // namespace

std::string CheckReportFile(const std::filesystem::path& file, const std::vector<DayFile>& inputs) {
  if (file == kStandardOutput) return "";
  if (IsDayFileName(file.filename().string())) return "der Name einer Tagesdatei";
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0) {
    // /dev/stdout is a link to a device: standard output has a name of its own.
    const std::string orDash = file.string().starts_with("/dev/") ? " (Standardausgabe: -)" : "";
    if (S_ISLNK(info.st_mode)) return "ist ein Verweis (symbolischer Link)" + orDash;
    if (S_ISDIR(info.st_mode)) return "ist ein Ordner";
    if (!S_ISREG(info.st_mode)) return "keine reguläre Datei" + orDash;
    for (const DayFile& input : inputs) {
      if (SameFile(file, input.path)) return "ist eine der Tagesdateien";
    }
  }
  std::error_code error;
  if (!std::filesystem::is_directory(FolderOf(file), error)) {
    return "Ordner " + ShownText(FolderOf(file).string()) + " nicht gefunden";
  }
  return "";
}

std::string CheckPlanFolder(const std::filesystem::path& folder,
                            const std::vector<std::filesystem::path>& arguments) {
  std::error_code error;
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    return "ist kein Ordner";
  }
  for (const std::filesystem::path& argument : arguments) {
    const bool isFolder = std::filesystem::is_directory(argument, error);
    if (SameFile(folder, isFolder ? argument : FolderOf(argument))) {
      return "ist der Ordner der Tagesdateien: die besten Pläne kämen unter sie";
    }
  }
  return "";
}

int ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  std::optional<struct stat> replaced;
  if (::lstat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return EINVAL;
    replaced = info;
  }
  return WriteReplacing(file, bytes, replaced);
}

int CreateDayFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  std::optional<struct stat> replaced;
  if (::lstat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return EINVAL;
    if (info.st_size == static_cast<off_t>(bytes.size())) return EEXIST;
    replaced = info;
  }
  return WriteReplacing(file, bytes, replaced);
}

}  // namespace evaluation
