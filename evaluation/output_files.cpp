#include "evaluation/output_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "evaluation/shown_text.h"
#include "platform/host/host_files.h"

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
  return platform::WriteHostFile(file, bytes, platform::HostWriteMode::kReplace);
}

int CreateDayFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size == static_cast<off_t>(bytes.size())) {
    return EEXIST;
  }
  return platform::WriteHostFile(file, bytes, platform::HostWriteMode::kReplace);
}

}  // namespace evaluation
