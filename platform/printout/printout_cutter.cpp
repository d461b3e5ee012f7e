/*
 * Feeds bytes to the parser singly and looks after each one whether the gathered commands now end
 * a printout; if so, they become one page for the callback and gathering starts over.
 */
#include "platform/printout/printout_cutter.h"

namespace platform::printout {

void PrintoutCutter::Take(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    parser_.Take(byte, commands_);
    if (EndsPrintout()) ClosePrintout();
  }
}

void PrintoutCutter::Finish() {
  parser_.Finish(commands_);
  // With nothing gathered since the last cut there is no page, and ClosePrintout needs a first
  // command.
  if (!commands_.empty()) ClosePrintout();
}

bool PrintoutCutter::EndsPrintout() const {
  const std::size_t n = commands_.size();
  return n >= 2 && commands_[n - 1].kind == PrinterCommand::Kind::kBell &&
         commands_[n - 2].kind == PrinterCommand::Kind::kInitialise;
}

void PrintoutCutter::ClosePrintout() {
  // The notes count bytes from the start of the printout.
  const std::size_t start = commands_.front().offset;
  for (PrinterCommand& command : commands_) command.offset -= start;
  const PrintoutPage page = LayOutPrintout(commands_);
  commands_.clear();
  onPage_(page);
}

}  // namespace platform::printout
