/*
 * Supplies the steps for replacing a file through a temporary one in the same folder.
 * CreateReplacementFile makes and locks it, the caller writes the contents, and
 * CommitReplacementFile syncs it and renames it over the target. The lock marks a file as in use.
 * It vanishes when its process ends, so RemoveStaleReplacementFiles can recognize leftovers by
 * their name pattern and a lock that is free.
 */
#include "platform/host/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "platform/host/host_fd.h"

namespace platform {
namespace {

constexpr std::string_view kPrefix = ".kv-save-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameAttempts = 100;

std::string NewName(std::random_device& random) {
  std::string name(kPrefix);
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixCharacters.size() - 1);
  for (std::size_t i = 0; i < kSuffixLength; ++i) name += kSuffixCharacters[pick(random)];
  return name;
}

// An inode number is unique only within its device, so both have to agree.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The old file's owner where the process may give it, and its mode.
void TakeOver(int fd, const struct stat& replaced) {
  // An unprivileged process may not give a file to another owner; then at least the group is
  // tried, with -1 leaving the owner unchanged. The mode is set after the owner because changing
  // the owner can clear the set-user-ID and set-group-ID bits.
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 && errno == EPERM) {
    [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  }
  ::fchmod(fd, replaced.st_mode & 07777);
}

// Removes the file name in dir if it is a regular file whose lock can be taken, checking that
// the name still means the file that was locked.
void RemoveIfStale(int dir, const char* name) {
  struct stat seen {};
  if (::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) return;
  // The name may have come to mean something else since the check above: O_NOFOLLOW refuses a
  // link, and O_NONBLOCK keeps the open of a pipe from hanging.
  const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat now {};
  // LOCK_NB makes a file that another save holds fail at once instead of waiting for it. The name
  // is looked up again after locking, since it could have been given to a different file in the
  // meantime.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(seen, opened) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(now, opened)) {
    ::unlinkat(dir, name, 0);
  }
  ::close(fd);
}

}  // namespace

// A name has to be exactly 15 characters, the 9 of the prefix and 6 letters or digits:
// ".kv-save-Ab3xY9" matches, ".kv-save-Ab3" does not.
bool IsReplacementName(std::string_view name) {
  if (name.size() != kPrefix.size() + kSuffixLength || !name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return kSuffixCharacters.find(c) != std::string_view::npos; });
}

// Returns an open, locked descriptor with its name in path, or -1 with errno set. The caller keeps
// the descriptor open until the rename, because closing it gives up the lock.
int CreateReplacementFile(HostCalls& host, const std::filesystem::path& directory,
                          const std::optional<struct stat>& replaced, std::filesystem::path& path) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    path = directory / NewName(random);
    const int fd =
        host.Create(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    struct stat created {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &created) != 0) {
      // Saved because unlink and close may overwrite errno before the caller reads it.
      const int error = errno;
      ::unlink(path.c_str());
      ::close(fd);
      errno = error;
      return -1;
    }
    // Another save took the file for a stale one between its creation and the lock.
    if (created.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    if (replaced) TakeOver(fd, *replaced);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void RemoveStaleReplacementFiles(const std::filesystem::path& directory) {
  VisitEntries(directory, [](int dir, const std::string& name) {
    if (IsReplacementName(name)) RemoveIfStale(dir, name.c_str());
  });
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int CommitReplacementFile(HostCalls& host, int fd, const std::filesystem::path& temporary,
                          const std::filesystem::path& target) {
  errno = 0;
  // The contents are synced before the rename, so that after a crash the target name does not lead
  // to a file whose bytes never reached the disk.
  if (host.Fsync(fd) != 0 || host.Rename(temporary.c_str(), target.c_str()) != 0) {
    return errno != 0 ? errno : EIO;
  }
  // The rename is a change to the folder, so the folder is synced as well to make the new name
  // last.
  SyncFolder(target.parent_path());
  return 0;
}

}  // namespace platform
