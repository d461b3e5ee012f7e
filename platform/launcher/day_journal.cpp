#include "platform/launcher/day_journal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/host_files.h"
#include "platform/host/host_io.h"
#include "platform/host/replacement_file.h"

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

// A replacement file, written and synced, that is removed while still locked when it goes.
class WrittenDay {
 public:
  WrittenDay(const fs::path& folder, std::span<const std::uint8_t> image) {
    HostCalls& host = SystemHostCalls();
    RemoveStaleReplacementFiles(folder);
    fd_ = CreateReplacementFile(host, folder, std::nullopt, path_);
    if (fd_ < 0) {
      error_ = errno;
    } else if (!WriteAll(fd_, image, host) || host.Fsync(fd_) != 0) {
      error_ = errno != 0 ? errno : EIO;
    }
  }
  ~WrittenDay() {
    if (fd_ < 0) return;
    if (!path_.empty()) ::unlink(path_.c_str());
    ::close(fd_);
  }
  WrittenDay(const WrittenDay&) = delete;
  WrittenDay& operator=(const WrittenDay&) = delete;

  int Error() const { return error_; }

  // Gives the complete day the name, unless a file has it: 0, or errno (EEXIST when taken). A
  // hard link takes the name in one step; where the file system has none, an exclusively
  // created empty file takes it and the day is renamed over it.
  int TakeName(const fs::path& name) {
    if (::link(path_.c_str(), name.c_str()) == 0) return 0;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(path_.c_str(), name.c_str()) != 0) {
      const int error = errno;
      ::unlink(name.c_str());
      return error;
    }
    path_.clear();  // the day has the name now
    return 0;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
};

// A run's name is its start, then "_", the login, "_" and the machine: the number of a later
// run of the same second goes between the two.
std::pair<std::string_view, std::string_view> SplitRunName(std::string_view runName) {
  const std::size_t at = std::min(runName.size(), kRunNamePattern.size());
  return {runName.substr(0, at), runName.substr(at)};
}

std::string FileName(const std::string& runName, int number) {
  const auto [started, who] = SplitRunName(runName);
  std::string name(started);
  if (number > 1) {
    name += '-';
    name += std::to_string(number);
  }
  name += who;
  name += kExtension;
  return name;
}

// A journal file of this login and machine, or named after the time alone, and its place among
// the runs: its start, then the number within the second (1 for the first). None for any other
// name.
std::optional<std::pair<std::string, int>> RunOrder(std::string_view name, std::string_view who) {
  if (name.size() < kRunNamePattern.size() + kExtension.size() || !name.ends_with(kExtension)) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kRunNamePattern.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (kRunNamePattern[i] == '0' ? !digit : name[i] != kRunNamePattern[i]) return std::nullopt;
  }
  std::string_view rest = name.substr(kRunNamePattern.size());
  rest.remove_suffix(kExtension.size());
  if (!who.empty() && rest.ends_with(who)) rest.remove_suffix(who.size());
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

// Letters and digits of ASCII and "-"; every other byte becomes "-".
std::string NamePart(std::string_view text) {
  constexpr std::size_t kLongest = 32;
  std::string part;
  for (const char c : text.substr(0, kLongest)) {
    part += std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80
                ? c
                : '-';
  }
  return part.empty() ? "unbekannt" : part;
}

}  // namespace

FolderDayJournal::FolderDayJournal(fs::path folder, std::string runName, std::size_t keptDays)
    : folder_(std::move(folder)), runName_(std::move(runName)), keptDays_(keptDays) {}

void FolderDayJournal::KeepDay(std::span<const std::uint8_t> dayImage) {
  if (file_.empty()) {
    if (CreateFile(dayImage)) RemoveOldDays();
    return;
  }
  if (const int error = WriteHostFile(file_, dayImage, HostWriteMode::kReplace); error != 0) {
    failure_ = "the day could not be kept in " + file_.string() + ": " + std::strerror(error);
    return;
  }
  failure_.clear();
}

bool FolderDayJournal::CreateFile(std::span<const std::uint8_t> dayImage) {
  if (const int error = MakeFolders(folder_); error != 0) {
    failure_ = "the day could not be kept in " + folder_.string() + ": " + std::strerror(error);
    return false;
  }
  WrittenDay day(folder_, dayImage);
  if (day.Error() != 0) {
    failure_ =
        "the day could not be kept in " + folder_.string() + ": " + std::strerror(day.Error());
    return false;
  }
  for (int number = 1; number <= kRunsPerSecond; ++number) {
    const fs::path file = folder_ / FileName(runName_, number);
    const int error = day.TakeName(file);
    if (error == EEXIST) continue;
    if (error != 0) {
      failure_ = "the day could not be kept in " + file.string() + ": " + std::strerror(error);
      return false;
    }
    SyncFolder(folder_);
    file_ = file;
    failure_.clear();
    return true;
  }
  failure_ = "the day could not be kept in " + folder_.string() + ": every name of " + runName_ +
             " is taken";
  return false;
}

void FolderDayJournal::RemoveOldDays() const {
  std::vector<std::pair<std::pair<std::string, int>, std::string>> days;
  for (const std::string& name : ListHostDirectory(folder_).fileNames) {
    if (const auto order = RunOrder(name, SplitRunName(runName_).second)) {
      days.emplace_back(*order, name);
    }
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

std::string JournalRunName(const std::tm& started, std::string_view login, std::string_view host) {
  char time[32];
  const std::size_t length = std::strftime(time, sizeof time, "%Y-%m-%d_%H-%M-%S", &started);
  return std::string(time, length) + '_' + NamePart(login) + '_' +
         NamePart(host.substr(0, host.find('.')));
}

std::string CurrentLogin() {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr) {
    return found->pw_name;
  }
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

std::string CurrentHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace platform
