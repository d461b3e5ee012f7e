#include "platform/launcher/day_journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/host_files.h"
#include "platform/host/host_io.h"
#include "platform/host/replacement_file.h"
#include "platform/pc/record_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".KV2";
constexpr std::string_view kRunNamePattern = "0000-00-00_00-00-00";
// Runs of the same second after the first get a number; more than this many is no clock.
constexpr int kRunsPerSecond = 100;

// The folder and the missing folders above it, private to the user as the data folders are.
int MakeFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return 0;
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder) {
    if (const int made = MakeFolders(parent); made != 0) return made;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return fs::is_directory(folder, error) ? 0 : ENOTDIR;
}

// The day's image in place of the file, through the replacement file and the record file that
// the saves use: 0, or errno.
int WriteDayFile(const fs::path& file, std::span<const std::uint8_t> image) {
  HostCalls& host = SystemHostCalls();
  RemoveStaleReplacementFiles(file.parent_path());
  HostFileTarget target;
  target.mode = OpenMode::kReplace;
  target.target = file;
  target.fd = CreateReplacementFile(host, file.parent_path(), std::nullopt, target.temporary);
  if (target.fd < 0) return errno;
  std::unique_ptr<RecordFile> record =
      MakeHostRecordFile(std::move(target), image.size(), std::make_shared<DriveSpace>(), host);
  errno = 0;
  int error = 0;
  if (record->WriteRecord(image) != dos_error::kNone) error = errno != 0 ? errno : EIO;
  if (record->Close() != dos_error::kNone && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

// A journal file's place among the runs: its run name, then the number within the second (1
// for the first). None for a name that the journal does not make.
std::optional<std::pair<std::string, int>> RunOrder(std::string_view name) {
  if (name.size() < kRunNamePattern.size() + kExtension.size() || !name.ends_with(kExtension)) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kRunNamePattern.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (kRunNamePattern[i] == '0' ? !digit : name[i] != kRunNamePattern[i]) return std::nullopt;
  }
  std::string_view rest = name.substr(kRunNamePattern.size());
  rest.remove_suffix(kExtension.size());
  int number = 1;
  if (!rest.empty()) {
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-') return std::nullopt;
    number = 0;
    for (const char c : rest.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number < 2) return std::nullopt;
  }
  return std::pair{std::string(name.substr(0, kRunNamePattern.size())), number};
}

std::string FileName(const std::string& runName, int number) {
  std::string name = runName;
  if (number > 1) {
    name += '-';
    name += std::to_string(number);
  }
  name += kExtension;
  return name;
}

}  // namespace

FolderDayJournal::FolderDayJournal(fs::path folder, std::string runName, std::size_t keptDays)
    : folder_(std::move(folder)), runName_(std::move(runName)), keptDays_(keptDays) {}

void FolderDayJournal::KeepDay(std::span<const std::uint8_t> dayImage) {
  const bool first = file_.empty();
  if (first && !ChooseFile()) return;
  if (const int error = WriteDayFile(file_, dayImage); error != 0) {
    failure_ = "the day could not be kept in " + file_.string() + ": " + std::strerror(error);
    if (first) file_.clear();
    return;
  }
  failure_.clear();
  if (first) RemoveOldDays();
}

bool FolderDayJournal::ChooseFile() {
  if (const int error = MakeFolders(folder_); error != 0) {
    failure_ = "the day could not be kept in " + folder_.string() + ": " + std::strerror(error);
    return false;
  }
  for (int number = 1; number <= kRunsPerSecond; ++number) {
    const fs::path file = folder_ / FileName(runName_, number);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) {
      file_ = file;
      return true;
    }
  }
  failure_ = "the day could not be kept in " + folder_.string() + ": every name of " + runName_ +
             " is taken";
  return false;
}

void FolderDayJournal::RemoveOldDays() const {
  std::vector<std::pair<std::pair<std::string, int>, std::string>> days;
  for (const std::string& name : ListHostDirectory(folder_).fileNames) {
    if (const auto order = RunOrder(name)) days.emplace_back(*order, name);
  }
  if (days.size() <= keptDays_) return;
  std::sort(days.begin(), days.end());
  const std::size_t removed = days.size() - keptDays_;
  for (std::size_t i = 0; i < removed; ++i) {
    const fs::path file = folder_ / days[i].second;
    if (file == file_) continue;
    std::error_code error;
    fs::remove(file, error);
  }
}

std::optional<fs::path> DefaultJournalFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
    return fs::path(xdgDataHome) / "kalvanor";
  }
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "kalvanor";
  return std::nullopt;
}

std::string JournalRunName(const std::tm& started) {
  char name[32];
  const std::size_t length = std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &started);
  return std::string(name, length);
}

}  // namespace platform
