// Reads arbitrary bytes as the stream to a dot-matrix printer and lays them out on the page.
// The commands come in the order of the stream, each at the offset of a byte of it, and every
// dot of the page lies on the paper inside its margins.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/printout/printout_page.h"

namespace {

using namespace platform::printout;

bool OnThePaper(const DotRun& run) {
  return run.width > 0 && run.height > 0 && run.x >= kPageMargin && run.y >= kPageMargin &&
         run.x + run.width <= kPageWidth - kPageMargin &&
         run.y + run.height <= kPageHeight - kPageMargin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<PrinterCommand> commands = ParsePrinterStream(bytes);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].offset >= size) __builtin_trap();
    if (i > 0 && commands[i].offset <= commands[i - 1].offset) __builtin_trap();
  }

  const PrintoutPage page = LayOutPrintout(commands);
  for (const DotRun& run : page.dots) {
    if (!OnThePaper(run)) __builtin_trap();
  }
  return 0;
}
