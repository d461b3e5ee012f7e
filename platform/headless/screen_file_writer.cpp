/*
 * Turns queued screen dumps into files on a background thread. Write puts a job into a bounded
 * queue under mutex_, and Run takes the jobs out in order and writes each with the lock released,
 * so the caller can queue more meanwhile. jobWaiting_ wakes the thread for work or for the end;
 * jobDone_ wakes callers that wait for room or for the last write.
 */
#include "platform/headless/screen_file_writer.h"

#include <span>
#include <utility>

#include "platform/host/host_io.h"
#include "platform/pc/front_end.h"
#include "platform/picture/png_file.h"

namespace platform {
namespace {

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  return OverwriteFile(file,
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

ScreenFileWriter::ScreenFileWriter() : thread_([this] { Run(); }) {}

ScreenFileWriter::~ScreenFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  jobWaiting_.notify_one();
  thread_.join();
}

void ScreenFileWriter::Write(ScreenFileJob job) {
  {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [this] { return waiting_.size() < kMaxWaitingJobs; });
    waiting_.push_back(std::move(job));
  }
  jobWaiting_.notify_one();
}

void ScreenFileWriter::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

bool ScreenFileWriter::Failed() const {
  const std::lock_guard lock(mutex_);
  return failed_;
}

void ScreenFileWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    jobWaiting_.wait(lock, [this] { return !waiting_.empty() || ending_; });
    // The wait ends with an empty queue only when ending_ is set, so jobs still queued at
    // destruction are written first.
    if (waiting_.empty()) return;
    ScreenFileJob job = std::move(waiting_.front());
    waiting_.pop_front();
    // The job has left the queue but is not written yet; without this flag WaitUntilWritten would
    // return too early.
    writing_ = true;
    lock.unlock();
    const bool written = WriteFiles(job);
    lock.lock();
    writing_ = false;
    failed_ = failed_ || !written;
    // Callers with different conditions wait here, for room and for the end of writing, so waking
    // just one could wake the wrong one.
    jobDone_.notify_all();
  }
}

bool ScreenFileWriter::WriteFiles(const ScreenFileJob& job) {
  if (job.text) {
    return WriteText(job.base.string() + ".txt", job.text->lines) &&
           WriteText(job.base.string() + ".attr", job.text->attributes);
  }
  // Pages are compared by address. encoded_ keeps its page alive, so a new page cannot turn up at
  // the same address.
  if (job.graphics != encoded_) {
    const GraphicsScreenImage& image = *job.graphics;
    png_ = EncodeGraphicsPng(GraphicsView{.width = image.width,
                                          .height = image.height,
                                          .pixels = image.pixels,
                                          .palette = image.palette,
                                          .characters = {}});
    encoded_ = job.graphics;
  }
  return WritePngFile(job.base.string() + ".png", png_);
}

}  // namespace platform
