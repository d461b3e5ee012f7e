#include "evaluation/output_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

#include "evaluation/shown_text.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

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

// Writes through a replacement file in the target's folder: 0, or errno.
int WriteReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                   const std::optional<struct stat>& replaced) {
  platform::HostCalls& host = platform::SystemHostCalls();
  const std::filesystem::path folder = FolderOf(file);
  platform::RemoveStaleReplacementFiles(folder);
  platform::HostFileTarget target;
  target.mode = platform::OpenMode::kReplace;
  target.target = file;
  target.fd = platform::CreateReplacementFile(host, folder, replaced, target.temporary);
  if (target.fd < 0) return errno;
  std::unique_ptr<platform::RecordFile> record = platform::MakeHostRecordFile(
      std::move(target), bytes.size(), std::make_shared<platform::DriveSpace>(), host);
  errno = 0;
  int error = 0;
  if (!bytes.empty() && record->WriteRecord(bytes) != 0) error = errno != 0 ? errno : EIO;
  if (error == 0 && record->Close() != 0) error = errno != 0 ? errno : EIO;
  return error;
}

}  // namespace

std::string CheckReportFile(const std::filesystem::path& file, const std::vector<DayFile>& inputs) {
  if (file == kStandardOutput) return "";
  if (IsDayFileName(file.filename().string())) return "der Name einer Tagesdatei";
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return "ist ein Verweis (symbolischer Link)";
    if (S_ISDIR(info.st_mode)) return "ist ein Ordner";
    if (!S_ISREG(info.st_mode)) return "keine reguläre Datei";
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
