/*
 * Reads and writes records of one fixed size on a host file or a device and reports failures as
 * DOS error numbers. A replacement is written to its temporary, which Close commits over the
 * target; a failed write, a failed commit or destruction without Close removes it again. Written
 * bytes are charged to the shared DriveSpace and returned when the temporary is dropped. Once a
 * file is closed, reads, writes and a second Close answer that it is not open.
 */
#include "platform/pc/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/host/host_io.h"
#include "platform/host/replacement_file.h"

namespace platform {
namespace {

// The critical error "write fault" of a device that does not take the bytes.
constexpr int kWriteFault = 150 + 10;

class HostRecordFile final : public RecordFile {
 public:
  HostRecordFile(HostFileTarget target, std::size_t recordSize, std::shared_ptr<DriveSpace> space,
                 HostCalls& host)
      : target_(std::move(target)),
        recordSize_(recordSize),
        space_(std::move(space)),
        host_(host) {}

  ~HostRecordFile() override {
    if (target_.fd < 0) return;
    // Removed while still locked, so that no other save takes it for a stale one meanwhile.
    if (target_.mode == OpenMode::kReplace) Discard();
    ::close(target_.fd);
  }
  // Two copies would close the same descriptor and return the same bytes twice.
  HostRecordFile(const HostRecordFile&) = delete;
  HostRecordFile& operator=(const HostRecordFile&) = delete;

  int ReadRecord(std::span<std::uint8_t> record) override {
    if (target_.fd < 0) return dos_error::kFileNotOpen;
    if (record.size() != recordSize_) return dos_error::kDiskReadError;
    // Read aside first, so that a short record leaves the caller's record as it was.
    std::vector<std::uint8_t> buffer(recordSize_);
    const ssize_t got = ReadAll(target_.fd, buffer);
    // A partial record, as at the end of the file, fails just like no record at all.
    if (got != static_cast<ssize_t>(recordSize_)) return dos_error::kDiskReadError;
    std::copy(buffer.begin(), buffer.end(), record.begin());
    return dos_error::kNone;
  }

  int WriteRecord(std::span<const std::uint8_t> record) override {
    if (target_.fd < 0) return dos_error::kFileNotOpen;
    if (target_.mode == OpenMode::kRead) return dos_error::kAccessDenied;
    // The size is tested first, so a record of the wrong size takes no space. The space is taken
    // before the write, so a full drive fails before any byte reaches the file.
    if (record.size() != recordSize_ || !space_->Take(static_cast<std::int64_t>(recordSize_))) {
      // Nothing resets this: one failed write makes Close discard a replacement, even if later
      // writes succeed.
      failed_ = true;
      return dos_error::kDiskWriteError;
    }
    if (!WriteAll(target_.fd, record, host_)) {
      // These bytes are not yet in written_, so Discard will not return them a second time.
      space_->GiveBack(static_cast<std::int64_t>(recordSize_));
      failed_ = true;
      return dos_error::kDiskWriteError;
    }
    written_ += static_cast<std::int64_t>(recordSize_);
    return dos_error::kNone;
  }

  std::int64_t SizeInBytes() override {
    struct stat info {};
    if (target_.fd < 0 || ::fstat(target_.fd, &info) != 0) return -1;
    return info.st_size;
  }

  int Close() override {
    if (target_.fd < 0) return dos_error::kFileNotOpen;
    const int fd = target_.fd;
    // Cleared before anything can fail, so the destructor finds nothing left to close or discard.
    target_.fd = -1;
    if (target_.mode != OpenMode::kReplace) {
      return ::close(fd) == 0 ? dos_error::kNone : dos_error::kDiskWriteError;
    }
    // The old file is replaced only by a complete new one that is on the disk; the lock is
    // held until the rename is done.
    if (failed_ || CommitReplacementFile(host_, fd, target_.temporary, target_.target) != 0) {
      Discard();
      ::close(fd);
      return dos_error::kDiskWriteError;
    }
    ::close(fd);
    // The old file's bytes stay charged until the rename is done. With 1000 free, replacing 300
    // bytes by 500 goes down to 500 and ends at 800.
    space_->GiveBack(target_.replacedBytes);
    return dos_error::kNone;
  }

 private:
  // Leaves written_ as it is, so it may run only once for each file; Close and the destructor
  // ensure that through fd.
  void Discard() {
    ::unlink(target_.temporary.c_str());
    space_->GiveBack(written_);
  }

  HostFileTarget target_;
  std::size_t recordSize_;
  std::shared_ptr<DriveSpace> space_;
  HostCalls& host_;
  std::int64_t written_ = 0;
  bool failed_ = false;
};

// A character device: records go to a writer, nothing can be read.
class DeviceFile final : public RecordFile {
 public:
  DeviceFile(PrinterSink* sink, std::size_t recordSize) : sink_(sink), recordSize_(recordSize) {}

  int ReadRecord(std::span<std::uint8_t>) override {
    return open_ ? dos_error::kDiskReadError : dos_error::kFileNotOpen;
  }

  int WriteRecord(std::span<const std::uint8_t> record) override {
    if (!open_) return dos_error::kFileNotOpen;
    if (record.size() != recordSize_) return dos_error::kDiskWriteError;
    // A null sink is the NUL device, which drops the record, though its size must still match.
    if (sink_ != nullptr && !(sink_->Writable() && sink_->Write(record))) return kWriteFault;
    return dos_error::kNone;
  }

  std::int64_t SizeInBytes() override { return 0; }

  int Close() override {
    if (!open_) return dos_error::kFileNotOpen;
    open_ = false;
    return dos_error::kNone;
  }

 private:
  PrinterSink* sink_;
  std::size_t recordSize_;
  bool open_ = true;
};

}  // namespace

// Without a fixed size everything fits. A request that does not fit takes nothing, and one that
// fits exactly leaves 0.
bool DriveSpace::Take(std::int64_t bytes) {
  if (!free) return true;
  if (*free < bytes) return false;
  *free -= bytes;
  return true;
}

void DriveSpace::GiveBack(std::int64_t bytes) {
  // A negative count stays as it is, so returned bytes never make room on such a drive.
  if (free && *free >= 0) *free += bytes;
}

std::unique_ptr<RecordFile> MakeHostRecordFile(HostFileTarget target, std::size_t recordSize,
                                               std::shared_ptr<DriveSpace> space, HostCalls& host) {
  return std::make_unique<HostRecordFile>(std::move(target), recordSize, std::move(space), host);
}

std::unique_ptr<RecordFile> MakePrinterDeviceFile(PrinterSink& sink, std::size_t recordSize) {
  return std::make_unique<DeviceFile>(&sink, recordSize);
}

std::unique_ptr<RecordFile> MakeNulDeviceFile(std::size_t recordSize) {
  return std::make_unique<DeviceFile>(nullptr, recordSize);
}

}  // namespace platform
