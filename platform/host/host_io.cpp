/*
 * Wraps the system calls for file contents so that callers see whole transfers. WriteAll and
 * ReadAll repeat a call that was interrupted or moved only part of the bytes. WriteAll goes
 * through HostCalls, whose virtual methods can be overridden, while OverwriteFile opens, cuts and
 * closes with direct calls.
 */
#include "platform/host/host_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int HostCalls::Create(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

ssize_t HostCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int HostCalls::Fsync(int fd) {
  return ::fsync(fd);
}

int HostCalls::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}

HostCalls& SystemHostCalls() {
  // Stateless: every instance makes the same calls.
  static HostCalls calls;
  return calls;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, HostCalls& host) {
  while (!bytes.empty()) {
    const ssize_t written = host.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // After a short write the rest is offered again: if 4096 of 10000 bytes were taken, the next
    // call starts at byte 4096 with 5904 left.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool OverwriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat before {};
  // Writing 300 bytes over a file of 500 needs the cut to 300; over a file of 200 the write itself
  // extends it.
  const auto length = static_cast<off_t>(bytes.size());
  // Cut only what is longer: the call takes longer than the write of a small file.
  bool written = ::fstat(fd, &before) == 0 && WriteAll(fd, bytes) &&
                 (before.st_size <= length || ::ftruncate(fd, length) == 0);
  // The close comes first in the condition so that it runs even after a failed write.
  written = ::close(fd) == 0 && written;
  return written;
}

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

ssize_t ReadAll(int fd, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    // The end of the file is no error; the caller sees it as a count smaller than the span.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace platform
