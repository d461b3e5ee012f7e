/*
 * Passes bytes to the cutter, whose callback writes a PNG and a PDF for each finished page where
 * pictures are supported. Both files share one free name, and Keep records each result separately,
 * so a failed PNG does not stop the PDF.
 */
#include "platform/printout/printout_recorder.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>

#include "platform/printout/printout_page.h"

namespace platform::printout {

namespace {

// BASE-YYYY-MM-DD_HH-MM-SS, with -2, -3, ... where a picture of that name is there already.
std::filesystem::path FreeName(const std::filesystem::path& base, const std::tm& at) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y-%m-%d_%H-%M-%S", &at);
  std::error_code error;
  // A number is free only if neither extension is in use: where just the PDF of a name exists,
  // both new pictures get -2. An error while looking counts as not there.
  for (int count = 1;; ++count) {
    std::filesystem::path name = base;
    name += stamp;
    if (count > 1) name += "-" + std::to_string(count);
    const auto taken = [&name, &error](const char* extension) {
      std::filesystem::path file = name;
      file += extension;
      return std::filesystem::exists(file, error);
    };
    if (!taken(".png") && !taken(".pdf")) return name;
  }
}

}  // namespace

// The cutter's callback holds this, so the recorder must stay at its address.
PrintoutRecorder::PrintoutRecorder(std::filesystem::path base, std::function<void()> printoutEnded,
                                   Clock clock)
    : base_(std::move(base)),
      printoutEnded_(std::move(printoutEnded)),
      clock_(std::move(clock)),
      cutter_([this](const PrintoutPage& page) { WritePictures(page); }) {}

PrintoutRecorder::~PrintoutRecorder() {
  // May still close a printout and call printoutEnded_, so whatever that function uses must
  // outlive the recorder.
  Finish();
}

void PrintoutRecorder::Take(std::span<const std::uint8_t> bytes) {
  cutter_.Take(bytes);
}

void PrintoutRecorder::Finish() {
  cutter_.Finish();
}

std::tm PrintoutRecorder::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

void PrintoutRecorder::WritePictures(const PrintoutPage& page) {
  if (printoutEnded_) printoutEnded_();
  if (!PrintoutPicturesSupported()) {
    // Said once per recorder, not for every printout.
    if (!toldNoPictures_) {
      std::cerr << "LPT1: dieses Programm ist ohne cairo gebaut, die Ausdrucke bekommen keine "
                   "Bilder / this build has no cairo; the printouts get no pictures\n";
    }
    toldNoPictures_ = true;
    return;
  }
  // The clock is read once, when the printout ends, so both pictures carry the same time.
  const std::filesystem::path name = FreeName(base_, clock_());
  std::filesystem::path png = name;
  png += ".png";
  Keep(WritePrintoutPng(page, png), png);
  std::filesystem::path pdf = name;
  pdf += ".pdf";
  Keep(WritePrintoutPdf(page, pdf, name.filename().string()), pdf);
}

void PrintoutRecorder::Keep(bool written, const std::filesystem::path& file) {
  if (written) {
    pictures_.push_back(file);
    return;
  }
  ++failed_;
  // Half a picture (the disk full, say) would pass for the printout: it goes.
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing.
  std::filesystem::remove(file, ignored);
  std::cerr << "LPT1: das Bild " << file.string()
            << " ließ sich nicht ganz schreiben und wurde entfernt / the picture " << file.string()
            << " could not be written completely and has been removed\n";
}

}  // namespace platform::printout
