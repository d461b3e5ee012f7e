// Cuts the printer's byte stream into printouts and leaves a picture of each next to the raw
// output: BASE-0001.png and BASE-0001.pdf, BASE-0002..., numbered in the order printed and
// after the pictures of earlier runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/printout/printout_cutter.h"

namespace platform::printout {

class PrintoutRecorder {
 public:
  // base: the path of the pictures without number and extension, such as dir/LPT1.
  // printoutEnded runs at the end of each printout, before its pictures are drawn.
  explicit PrintoutRecorder(std::filesystem::path base,
                            std::function<void()> printoutEnded = nullptr);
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
  void WritePictures(const PrintoutPage& page);
  void Keep(bool written, const std::filesystem::path& file);

  std::filesystem::path base_;
  std::optional<int> number_;  // of the last printout; found at the first
  int failed_ = 0;
  std::function<void()> printoutEnded_;
  std::vector<std::filesystem::path> pictures_;
  PrintoutCutter cutter_;
};

}  // namespace platform::printout
