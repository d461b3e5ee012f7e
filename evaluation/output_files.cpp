#include "evaluation/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>

#include "evaluation/shown_text.h"
#include "platform/host/host_fd.h"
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

// Older versions wrote a report through a temporary named after it, "k.csv" through
// "k.csv.Ab12Cd" (mkstemp's six letters and digits), and left it behind when they were killed.
constexpr std::size_t kOldSuffixLength = 6;
// A temporary this young may belong to a run that is writing it.
constexpr auto kOldTemporaryAge = std::chrono::minutes(5);

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Six letters and digits that are not shaped like a word or a number with digits after it
// ("backup", "Kopie1", "ALT001", "202601"), which a person may have named a copy; a random
// suffix is so shaped once in about forty.
bool IsOldSuffix(std::string_view suffix) {
  if (suffix.size() != kOldSuffixLength || !std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return IsLower(c) || IsUpper(c) || IsDigit(c);
      })) {
    return false;
  }
  const std::size_t digits = static_cast<std::size_t>(
      std::find_if(suffix.begin(), suffix.end(), IsDigit) - suffix.begin());
  if (!std::all_of(suffix.begin() + static_cast<std::ptrdiff_t>(digits), suffix.end(), IsDigit)) {
    return true;
  }
  const std::string_view letters = suffix.substr(0, digits);
  const bool upper = std::all_of(letters.begin(), letters.end(), IsUpper);
  const bool word = letters.empty() || std::all_of(letters.begin() + 1, letters.end(), IsLower);
  return !upper && !word;
}

// What a report begins with: a CSV file in either format, or a PDF; an empty file is a
// temporary killed before it was written.
bool BeginsLikeAReport(int fd) {
  std::array<char, 8> start{};
  const ssize_t got = ::pread(fd, start.data(), start.size(), 0);
  if (got < 0) return false;
  const std::string_view text(start.data(), static_cast<std::size_t>(got));
  return text.empty() || text.starts_with("\xEF\xBB\xBFRang;") || text.starts_with("Rang,") ||
         text.starts_with("%PDF-");
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `name` in `dir` when it is a regular file of this user with no other link, untouched
// for kOldTemporaryAge and holding the beginning of a report, and the name still means it.
void RemoveIfOldTemporary(int dir, const std::string& name) {
  struct stat seen {};
  if (::fstatat(dir, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
      seen.st_uid != ::geteuid() || seen.st_nlink != 1) {
    return;
  }
  const auto modified = std::chrono::system_clock::from_time_t(seen.st_mtim.tv_sec);
  if (std::chrono::system_clock::now() - modified < kOldTemporaryAge) return;
  const platform::HostFd fd(
      ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Open()) return;
  struct stat opened {};
  struct stat now {};
  if (::fstat(fd.Get(), &opened) == 0 && SameInode(seen, opened) && BeginsLikeAReport(fd.Get()) &&
      ::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(now, opened)) {
    ::unlinkat(dir, name.c_str(), 0);
  }
}

// The temporaries that older versions left of `file` beside it.
void RemoveOldTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path folder = FolderOf(file);
  const std::string prefix = file.filename().string() + ".";
  platform::VisitEntries(folder, [&prefix](int dir, const std::string& name) {
    if (name.starts_with(prefix) && IsOldSuffix(std::string_view(name).substr(prefix.size())))
      RemoveIfOldTemporary(dir, name);
  });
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
  RemoveOldTemporaries(file);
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
