// Whole reads and writes on a host file descriptor, through interrupted system calls, and the
// system calls by which a file is written in place of another.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// Creating, writing, syncing and renaming a file, behind one interface so that a test can make
// any of them fail or stop the program right after one.
class HostCalls {
 public:
  virtual ~HostCalls() = default;
  virtual int Create(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Rename(const char* from, const char* to);
};

// The host's own calls.
HostCalls& SystemHostCalls();

// Writes every byte; false when the descriptor takes no more (errno tells why).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, HostCalls& host = SystemHostCalls());

// Makes the bytes the whole file, writing over what it held and cutting off the rest. A file is
// not emptied first: ext4 writes a file that was truncated to nothing out to the disk when it is
// closed, which makes rewriting the files of an earlier run many times slower. False when the
// file cannot be written.
bool OverwriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

inline constexpr int kStandardError = 2;

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

// Reads until the span is full or the file ends: the number of bytes read, -1 on an error.
ssize_t ReadAll(int fd, std::span<std::uint8_t> bytes);

}  // namespace platform
