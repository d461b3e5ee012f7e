/*
 * Maps a program's DOS calls onto host directories, one for each mapped drive, and reports
 * failures of the file calls as DOS error codes. A file name is first checked, then compared with
 * the device names, and only then looked up in the current drive's directory. The lookup goes by
 * 8.3 names and yields the host's own spelling, which the system calls need. Each drive has one
 * DriveSpace, shared with the record files opened on it, so that its free space is a single
 * account. A search keeps its results behind the caller's record.
 */
#include "platform/pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/host/host_disk_space.h"
#include "platform/host/replacement_file.h"
#include "platform/pc/dos_names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fixed free space is a DOS number of at most 2 GB.
constexpr std::int64_t kLargestDosBytes = std::numeric_limits<std::int32_t>::max();

// A directory entry whose host name is a valid 8.3 name.
struct HostEntry {
  std::string hostName;
  std::string dosName;
  fs::file_type type = fs::file_type::none;  // of the entry itself; links are not followed
};

// The entries of a directory ordered by their 8.3 names, so that every host lists them alike.
int ListEntries(const fs::path& directory, std::vector<HostEntry>& entries) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string hostName = it->path().filename().string();
    auto dosName = DosName(hostName);
    if (!dosName) continue;
    std::error_code statusError;
    const fs::file_type type = it->symlink_status(statusError).type();
    // An entry whose status cannot be read stays in the list with type none. It is then not a
    // regular file, so searches pass over it and opening it is denied.
    entries.push_back({hostName, std::move(*dosName), statusError ? fs::file_type::none : type});
  }
  // Reached after a failed start as well as a failed step; entries may then be partly filled and
  // unsorted.
  if (error) return dos_error::kDataError;
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) {
    // The host name breaks ties, which puts host files with the same 8.3 name side by side in a
    // fixed order. FindFirst relies on that to drop duplicates.
    return a.dosName != b.dosName ? a.dosName < b.dosName : a.hostName < b.hostName;
  });
  return dos_error::kNone;
}

// The entry that a bare name means: the host name as written, or else the first whose 8.3
// name is the same in upper case.
std::optional<HostEntry> FindEntry(const fs::path& directory, std::string_view name) {
  std::vector<HostEntry> entries;
  if (ListEntries(directory, entries) != dos_error::kNone) return std::nullopt;
  // The name must already have passed CheckFileName, because the result of DosName is used without
  // a test.
  const std::string dosName = *DosName(name);
  std::optional<HostEntry> found;
  for (HostEntry& entry : entries) {
    if (entry.dosName != dosName) continue;
    // With "DATA.TXT" and "Data.txt" on the host, asking for "Data.txt" finds exactly that one,
    // while "data.txt" gets "DATA.TXT", the first in the order.
    if (entry.hostName == name) return entry;
    if (!found) found = entry;
  }
  return found;
}

std::int64_t FileBytes(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

int OpenError(int error) {
  switch (error) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOSPC:
      return dos_error::kDiskWriteError;
    // A symbolic link refused by O_NOFOLLOW also ends here, as access denied.
    default:
      return dos_error::kAccessDenied;
  }
}

// The results of one search and the position in them. SearchRec::cursor shares ownership, so
// copies of a record advance the same search.
struct SearchState {
  std::vector<SearchRec> found;
  std::size_t next = 0;
};

// Needs next to be less than the number of results. rec.cursor is left alone, since the stored
// entries carry none.
void TakeNext(SearchState& state, SearchRec& rec) {
  const SearchRec& entry = state.found[state.next++];
  rec.name = entry.name;
  rec.attr = entry.attr;
  rec.size = entry.size;
}

}  // namespace

EmulatedDos::EmulatedDos(DosConfig config, PrinterSink& printer)
    : config_(std::move(config)), printer_(printer), current_(config_.startDrive) {
  // The accounts are shared pointers because OpenHostFile hands them on to the files it opens.
  for (int drive = 0; drive < kDriveCount; ++drive) {
    space_[drive] = std::make_shared<DriveSpace>(DriveSpace{config_.freeSpace[drive]});
  }
  vectors_.fill(kReturnHandler);
  vectors_[5] = kPrintScreenHandler;
}

void EmulatedDos::SelectDrive(DriveNumber drive) {
  // An unknown drive leaves the current one as it was.
  if (drive < kDriveCount) current_ = drive;
}

int EmulatedDos::CurrentDirectory(fs::path& directory) const {
  // SelectDrive keeps such numbers out, but the start drive comes from the configuration as given.
  // directory is written only on success.
  if (current_ >= kDriveCount) return dos_error::kInvalidDrive;
  const auto& mapped = config_.drives[current_];
  std::error_code error;
  if (!mapped || !fs::is_directory(*mapped, error)) return dos_error::kDriveNotReady;
  directory = *mapped;
  return dos_error::kNone;
}

std::int64_t EmulatedDos::DiskSize() {
  fs::path directory;
  if (CurrentDirectory(directory) != dos_error::kNone) return -1;
  const std::optional<HostDiskSpace> space = ReadHostDiskSpace(directory);
  return space ? space->capacity : -1;
}

std::int64_t EmulatedDos::DiskFree() {
  fs::path directory;
  if (CurrentDirectory(directory) != dos_error::kNone) return -1;
  // A fixed value goes before the host's and is capped at 2147483647; a fixed -1 passes through
  // and means that the space cannot be read.
  if (const auto& fixed = space_[current_]->free) return std::min(*fixed, kLargestDosBytes);
  const std::optional<HostDiskSpace> space = ReadHostDiskSpace(directory);
  return space ? space->available : -1;
}

int EmulatedDos::FindFirst(std::string_view mask, std::uint8_t, SearchRec& rec) {
  // Cleared first, so that FindNext after a failed search reports no more files instead of
  // continuing an older one.
  rec.cursor.reset();
  // A mask with a directory or drive in it, or one that is not a DOS mask at all.
  const bool validMask = MatchesMask(mask, "A").has_value();
  if (mask.find_first_of("/\\:") != std::string_view::npos || !validMask) {
    return dos_error::kPathNotFound;
  }
  fs::path directory;
  if (const int error = CurrentDirectory(directory); error != dos_error::kNone) return error;
  std::vector<HostEntry> entries;
  if (const int error = ListEntries(directory, entries); error != dos_error::kNone) return error;
  auto state = std::make_shared<SearchState>();
  for (const HostEntry& entry : entries) {
    // Ordinary files only; a name that two host files share in upper case is listed once.
    if (entry.type != fs::file_type::regular || !*MatchesMask(mask, entry.dosName)) continue;
    // Equal names are neighbours in the sorted list, so comparing with the last result is enough.
    if (!state->found.empty() && state->found.back().name == entry.dosName) continue;
    // The stored cursor is null; holding the state there would make it own itself and never be
    // freed.
    state->found.push_back(
        {entry.dosName, kArchiveAttribute, FileBytes(directory / entry.hostName), nullptr});
  }
  if (state->found.empty()) return dos_error::kNoMoreFiles;
  TakeNext(*state, rec);
  // The results were all collected above, so files made or erased during the search do not change
  // what FindNext returns.
  rec.cursor = state;
  return dos_error::kNone;
}

int EmulatedDos::FindNext(SearchRec& rec) {
  // The cast holds only for a cursor set by FindFirst. At the end of the results rec keeps its
  // last entry.
  auto state = std::static_pointer_cast<SearchState>(rec.cursor);
  if (!state || state->next >= state->found.size()) return dos_error::kNoMoreFiles;
  TakeNext(*state, rec);
  return dos_error::kNone;
}

int EmulatedDos::OpenFile(std::string_view name, std::size_t recordSize, OpenMode mode,
                          std::unique_ptr<RecordFile>& file) {
  if (const int error = CheckFileName(name); error != dos_error::kNone) return error;
  // Devices come before the drive, so the printer and NUL open even when the current drive is not
  // ready.
  switch (DeviceOf(name)) {
    case DosDevice::kPrinter:
      file = MakePrinterDeviceFile(printer_, recordSize);
      return dos_error::kNone;
    case DosDevice::kNul:
      file = MakeNulDeviceFile(recordSize);
      return dos_error::kNone;
    case DosDevice::kUnavailable:
      return dos_error::kAccessDenied;
    case DosDevice::kNone:
      break;
  }
  fs::path directory;
  if (const int error = CurrentDirectory(directory); error != dos_error::kNone) return error;
  return OpenHostFile(directory, name, recordSize, mode, file);
}

int EmulatedDos::OpenHostFile(const fs::path& directory, std::string_view name,
                              std::size_t recordSize, OpenMode mode,
                              std::unique_ptr<RecordFile>& file) {
  const std::optional<HostEntry> entry = FindEntry(directory, name);
  if (entry && entry->type != fs::file_type::regular) return dos_error::kAccessDenied;
  if (!entry && mode == OpenMode::kRead) return dos_error::kFileNotFound;
  HostFileTarget target;
  target.mode = mode;
  // An existing file keeps its host spelling; a new one is created under its 8.3 name.
  target.target = directory / (entry ? entry->hostName : *DosName(name));
  // Read before opening, since O_TRUNC would already have set the size to 0.
  const std::int64_t oldBytes = entry ? FileBytes(target.target) : 0;
  switch (mode) {
    case OpenMode::kRead:
      target.fd = ::open(target.target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      break;
    case OpenMode::kCreate:
      target.fd =
          ::open(target.target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
      // Truncation has freed the old contents; for a new file this gives back 0.
      if (target.fd >= 0) space_[current_]->GiveBack(oldBytes);
      break;
    case OpenMode::kReplace: {
      // What saves that were killed left behind would fill a diskette in the end.
      RemoveStaleReplacementFiles(directory);
      std::optional<struct stat> replaced;
      struct stat old {};
      if (entry && ::lstat(target.target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        replaced = old;
      }
      target.fd = CreateReplacementFile(*config_.host, directory, replaced, target.temporary);
      // The old file still takes up its space at this point, so its size goes along with the
      // target instead of being given back here.
      target.replacedBytes = oldBytes;
      break;
    }
  }
  // errno still belongs to the failed call: nothing that could change it may come in between.
  if (target.fd < 0) return OpenError(errno);
  struct stat info {};
  // Tests what was really opened, since the entry may have changed after the listing. No record
  // file owns the descriptor yet, so it is closed here.
  if (::fstat(target.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(target.fd);
    return dos_error::kAccessDenied;
  }
  file = MakeHostRecordFile(std::move(target), recordSize, space_[current_], *config_.host);
  return dos_error::kNone;
}

int EmulatedDos::EraseFile(std::string_view name) {
  if (const int error = CheckFileName(name); error != dos_error::kNone) return error;
  if (DeviceOf(name) != DosDevice::kNone) return dos_error::kAccessDenied;
  fs::path directory;
  if (const int error = CurrentDirectory(directory); error != dos_error::kNone) return error;
  const std::optional<HostEntry> entry = FindEntry(directory, name);
  if (!entry) return dos_error::kFileNotFound;
  if (entry->type != fs::file_type::regular) return dos_error::kAccessDenied;
  const fs::path file = directory / entry->hostName;
  // The size has to be read before unlink, and it is given back only once the file is gone.
  const std::int64_t bytes = FileBytes(file);
  if (::unlink(file.c_str()) != 0) return dos_error::kAccessDenied;
  space_[current_]->GiveBack(bytes);
  return dos_error::kNone;
}

InterruptVector EmulatedDos::GetIntVec(int number) {
  // Numbers outside the table read as 0, and SetIntVec ignores them.
  if (number < 0 || number >= static_cast<int>(vectors_.size())) return 0;
  return vectors_[static_cast<std::size_t>(number)];
}

void EmulatedDos::SetIntVec(int number, InterruptVector vector) {
  if (number < 0 || number >= static_cast<int>(vectors_.size())) return;
  vectors_[static_cast<std::size_t>(number)] = vector;
}

std::string EmulatedDos::ParamStr(int n) {
  if (n == 0) return config_.programName;
  if (n < 0 || n > ParamCount()) return "";
  // Arguments count from 1, so ParamStr(1) is args[0].
  return config_.args[static_cast<std::size_t>(n - 1)];
}

void EmulatedDos::Halt(int exitCode) {
  // Unwinds the program's stack up to RunOnPc, which catches it and returns the exit code; the
  // call never returns.
  throw ProgramExit{exitCode};
}

}  // namespace platform
