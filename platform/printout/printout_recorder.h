// Cuts the printer's byte stream into printouts and leaves a picture of each next to the raw
// output, named after the moment it was printed: BASE-2027-01-04_10-15-03.png and .pdf, and
// BASE-2027-01-04_10-15-03-2 for a second printout within the same second. The PDF carries the
// name as its title, so that thirty printouts of a class can be told apart.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "platform/printout/printout_cutter.h"

namespace platform::printout {

class PrintoutRecorder {
 public:
  // The local time of the moment (a clock that tests can set).
  using Clock = std::function<std::tm()>;
  // base: the path of the pictures without time and extension, such as dir/LPT1.
  // printoutEnded runs at the end of each printout, before its pictures are drawn.
  explicit PrintoutRecorder(std::filesystem::path base,
                            std::function<void()> printoutEnded = nullptr, Clock clock = LocalTime);
  ~PrintoutRecorder();
  PrintoutRecorder(const PrintoutRecorder&) = delete;
  PrintoutRecorder& operator=(const PrintoutRecorder&) = delete;

  void Take(std::span<const std::uint8_t> bytes);
  // The end of the run: a printout still open gets its pictures. Further bytes start anew.
  void Finish();

  // The pictures written so far, PNG and PDF of each printout in turn.
  const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }
  // Pictures that could not be written; each was removed, and standard error says which.
  int FailedPictures() const { return failed_; }

 private:
  static std::tm LocalTime();
  void WritePictures(const PrintoutPage& page);
  void Keep(bool written, const std::filesystem::path& file);

  std::filesystem::path base_;
  bool toldNoPictures_ = false;
  int failed_ = 0;
  std::function<void()> printoutEnded_;
  Clock clock_;
  std::vector<std::filesystem::path> pictures_;
  PrintoutCutter cutter_;
};

}  // namespace platform::printout
