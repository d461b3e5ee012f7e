// LPT1 of the web page: a printer that is always ready and shows every printout in the page,
// as the printer would put its dots on an A4 sheet.
#pragma once

#include "platform/host/printer_sink.h"
#include "platform/printout/printout_cutter.h"

namespace platform::web {

class PagePrinterSink final : public PrinterSink {
 public:
  PagePrinterSink();

  bool Writable() override { return true; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  // The end of the run: a printout still open is shown.
  void Finish() { cutter_.Finish(); }

 private:
  printout::PrintoutCutter cutter_;
};

}  // namespace platform::web
