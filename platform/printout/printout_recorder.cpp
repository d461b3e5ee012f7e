#include "platform/printout/printout_recorder.h"

#include <cstdio>

#include "platform/printout/printout_page.h"

namespace platform::printout {

namespace {

std::filesystem::path NumberedPath(const std::filesystem::path& base, int number,
                                   const char* extension) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%04d.%s", number, extension);
  std::filesystem::path file = base;
  file += suffix;
  return file;
}

}  // namespace

PrintoutRecorder::PrintoutRecorder(std::filesystem::path base) : base_(std::move(base)) {}

PrintoutRecorder::~PrintoutRecorder() {
  Finish();
}

void PrintoutRecorder::Take(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    parser_.Take(byte, commands_);
    if (EndsPrintout()) ClosePrintout();
  }
}

void PrintoutRecorder::Finish() {
  parser_.Finish(commands_);
  if (!commands_.empty()) ClosePrintout();
}

bool PrintoutRecorder::EndsPrintout() const {
  const std::size_t n = commands_.size();
  return n >= 2 && commands_[n - 1].kind == PrinterCommand::Kind::kBell &&
         commands_[n - 2].kind == PrinterCommand::Kind::kInitialise;
}

void PrintoutRecorder::ClosePrintout() {
  const PrintoutPage page = LayOutPrintout(commands_);
  commands_.clear();
  ++printouts_;
  std::filesystem::path png = NumberedPath(base_, printouts_, "png");
  Keep(WritePrintoutPng(page, png), png);
  std::filesystem::path pdf = NumberedPath(base_, printouts_, "pdf");
  Keep(WritePrintoutPdf(page, pdf), pdf);
}

void PrintoutRecorder::Keep(bool written, const std::filesystem::path& file) {
  if (written) {
    pictures_.push_back(file);
  } else {
    ++failed_;
  }
}

}  // namespace platform::printout
