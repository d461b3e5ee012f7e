/*
 * Collects printer bytes in memory and appends them to a host file that is opened on demand. Write
 * fills the buffer, and Flush empties it into the file.
 */
#include "platform/host/printer_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/host/host_io.h"

namespace platform {

FilePrinterSink::~FilePrinterSink() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrinterSink::Writable() {
  // While the file is not open each call tries again, so the printer comes on line once the path
  // can be opened.
  if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool FilePrinterSink::Write(std::span<const std::uint8_t> bytes) {
  if (!Writable()) return false;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  // With 4095 bytes held nothing is written yet; the 4096th triggers the flush.
  return buffer_.size() < kPrinterBufferBytes || Flush();
}

bool FilePrinterSink::Flush() {
  if (buffer_.empty()) return true;
  const bool written = Writable() && WriteAll(fd_, buffer_);
  // Emptied after a failed write too, so the buffer cannot keep growing and a part already written
  // is not sent twice.
  buffer_.clear();
  return written;
}

std::unique_ptr<PrinterSink> MakePrinterSink(std::string_view value, std::string& error) {
  if (value.empty()) {
    error = "--printer braucht einen Dateinamen / --printer needs a file name";
    return nullptr;
  }
  return std::make_unique<FilePrinterSink>(std::filesystem::path(value));
}

}  // namespace platform
