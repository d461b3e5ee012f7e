/*
 * Appends the printer's bytes to a file that is opened at the first use and kept open until the
 * sink is destroyed. After a failed open fd_ stays negative, so the next call tries again.
 */
#include "platform/printer_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FilePrinterSink::~FilePrinterSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrinterSink::Writable() {
  if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool FilePrinterSink::Write(std::span<const std::uint8_t> bytes) {
  if (!Writable()) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    // An interrupted write is repeated; after another failure the part already written stays in
    // the file.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

std::unique_ptr<PrinterSink> MakePrinterSink(std::string_view value, std::string& error) {
  if (value.empty()) {
    error = "--printer needs a file name";
    return nullptr;
  }
  return std::make_unique<FilePrinterSink>(std::filesystem::path(value));
}

}  // namespace platform
