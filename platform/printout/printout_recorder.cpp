#include "platform/printout/printout_recorder.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/printout/printout_page.h"

namespace platform::printout {

namespace {

std::filesystem::path NumberedPath(const std::filesystem::path& base, int number,
                                   const char* extension) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  std::filesystem::path file = base;
  file += "-" + digits + "." + extension;
  return file;
}

// The raw output is appended to from run to run, and so the pictures go on from the highest
// number already there.
int HighestNumber(const std::filesystem::path& base) {
  const std::string prefix = base.filename().string() + "-";
  std::error_code error;
  std::filesystem::directory_iterator entries(base.parent_path(), error);
  int highest = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& file = entries->path();
    const std::string name = file.stem().string();
    if (file.extension() != ".png" && file.extension() != ".pdf") continue;
    if (name.size() != prefix.size() + 4 || !name.starts_with(prefix)) continue;
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

}  // namespace

PrintoutRecorder::PrintoutRecorder(std::filesystem::path base, std::function<void()> printoutEnded)
    : base_(std::move(base)),
      printoutEnded_(std::move(printoutEnded)),
      cutter_([this](const PrintoutPage& page) { WritePictures(page); }) {}

PrintoutRecorder::~PrintoutRecorder() {
  Finish();
}

void PrintoutRecorder::Take(std::span<const std::uint8_t> bytes) {
  cutter_.Take(bytes);
}

void PrintoutRecorder::Finish() {
  cutter_.Finish();
}

void PrintoutRecorder::WritePictures(const PrintoutPage& page) {
  if (printoutEnded_) printoutEnded_();
  if (!PrintoutPicturesSupported()) {
    if (!number_) std::cerr << "LPT1: this build has no cairo; the printouts get no pictures\n";
    number_ = 0;
    return;
  }
  if (!number_) number_ = HighestNumber(base_);
  ++*number_;
  std::filesystem::path png = NumberedPath(base_, *number_, "png");
  Keep(WritePrintoutPng(page, png), png);
  std::filesystem::path pdf = NumberedPath(base_, *number_, "pdf");
  Keep(WritePrintoutPdf(page, pdf), pdf);
}

void PrintoutRecorder::Keep(bool written, const std::filesystem::path& file) {
  if (written) {
    pictures_.push_back(file);
    return;
  }
  ++failed_;
  // Half a picture (the disk full, say) would pass for the printout: it goes.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::cerr << "LPT1: the picture " << file.string()
            << " could not be written completely and has been removed\n";
}

}  // namespace platform::printout
