/*
 * Turns the bytes sent to the printer into printouts on the page: Write feeds the cutter, which
 * was given ShowPage to call with a PrintoutPage.
 */
#include "platform/web/page_printer_sink.h"

#include <string>
#include <vector>

#include "platform/web/page_bridge.h"

namespace platform::web {
namespace {

void ShowPage(const printout::PrintoutPage& page) {
  std::vector<std::int32_t> runs;
  runs.reserve(page.dots.size() * 4);
  for (const printout::DotRun& run : page.dots) {
    // Four numbers per run, in the order ShowPrintout expects.
    runs.insert(runs.end(), {run.x, run.y, run.width, run.height});
  }
  std::string notes;
  for (const std::string& note : page.notes) notes += note + '\n';
  ShowPrintout(runs, page.needles, notes);
}

}  // namespace

PagePrinterSink::PagePrinterSink() : cutter_(ShowPage) {}

bool PagePrinterSink::Write(std::span<const std::uint8_t> bytes) {
  cutter_.Take(bytes);
  return true;
}

}  // namespace platform::web
