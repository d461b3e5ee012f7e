// The files of the screen dumps, written on a thread of their own: encoding a chart's PNG takes
// longer than most of what the program does between two waits for a key, and so it overlaps with
// the run. At most a few dumps wait to be written, so that the memory stays the same however far
// the run gets ahead of the disk.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The two files of a text screen.
struct TextScreenFiles {
  std::string lines;
  std::string attributes;
};

// A graphics page as its palette shows it.
struct GraphicsScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint32_t, 16> palette{};
};

// One dump: base.txt and base.attr of a text screen, or base.png of a graphics page. A page
// handed over again, the same object, is written from the bytes encoded for it before.
struct ScreenFileJob {
  std::filesystem::path base;
  std::shared_ptr<const TextScreenFiles> text;
  std::shared_ptr<const GraphicsScreenImage> graphics;
};

class ScreenFileWriter {
 public:
  static constexpr std::size_t kMaxWaitingJobs = 4;

  ScreenFileWriter();
  // Writes every job handed over before the thread ends.
  ~ScreenFileWriter();
  ScreenFileWriter(const ScreenFileWriter&) = delete;
  ScreenFileWriter& operator=(const ScreenFileWriter&) = delete;

  // Hands the job to the thread, waiting while kMaxWaitingJobs wait already.
  void Write(ScreenFileJob job);
  // Waits until every job handed over is written.
  void WaitUntilWritten();
  // Whether a job handed over so far could not be written.
  bool Failed() const;

 private:
  void Run();
  bool WriteFiles(const ScreenFileJob& job);

  mutable std::mutex mutex_;
  std::condition_variable jobWaiting_;
  std::condition_variable jobDone_;
  std::deque<ScreenFileJob> waiting_;
  bool writing_ = false;
  bool ending_ = false;
  bool failed_ = false;
  // The thread's own: the last page encoded and its PNG.
  std::shared_ptr<const GraphicsScreenImage> encoded_;
  std::vector<std::uint8_t> png_;
  std::thread thread_;
};

}  // namespace platform
