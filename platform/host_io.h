// Whole reads and writes on a host file descriptor, through interrupted system calls.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>

namespace platform {

// Writes every byte; false when the descriptor takes no more (errno tells why).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

inline constexpr int kStandardError = 2;

// True when the descriptor is a terminal.
bool IsTerminal(int fd);

// Reads until the span is full or the file ends: the number of bytes read, -1 on an error.
ssize_t ReadAll(int fd, std::span<std::uint8_t> bytes);

}  // namespace platform
