// Cuts the printer's byte stream into printouts and lays each out as a page.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/printout/printer_stream.h"
#include "platform/printout/printout_page.h"

namespace platform::printout {

// A printout ends with the closing of a hard copy, the initialisation followed by the bell
// (ESC @ 7), or with the end of the run.
class PrintoutCutter {
 public:
  explicit PrintoutCutter(std::function<void(const PrintoutPage&)> onPage)
      : onPage_(std::move(onPage)) {}

  void Take(std::span<const std::uint8_t> bytes);
  // The end of the run: a printout still open is laid out. Further bytes start anew.
  void Finish();

 private:
  bool EndsPrintout() const;
  void ClosePrintout();

  std::function<void(const PrintoutPage&)> onPage_;
  PrinterStreamParser parser_;
  std::vector<PrinterCommand> commands_;
};

}  // namespace platform::printout
