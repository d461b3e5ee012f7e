#include "platform/pc/emulated_pc.h"

#include <utility>

namespace platform {
namespace {

std::shared_ptr<PrinterSink> ChooseSink(PcConfig& config) {
  if (config.printer) return std::move(config.printer);
  return std::make_shared<FilePrinterSink>(config.printerFile);
}

DosConfig DosPart(PcConfig& config) {
  return {std::move(config.drives),      config.startDrive,      config.freeSpace,
          std::move(config.programName), std::move(config.args), config.host};
}

}  // namespace

EmulatedPc::EmulatedPc(PcConfig config, FrontEnd& frontEnd)
    : printer_(ChooseSink(config)),
      speaker_(*this, frontEnd),
      // A text mode set while graphics is shown switches the display back to text, as on the
      // PC; the graphics library stays installed, and its next mode switch shows graphics again.
      console_(
          config.adapter, [this] { speaker_.Bell(); },
          [this] {
            if (graphics_.InGraphicsMode()) graphics_.RestoreCrtMode();
          }),
      keyboard_(*this, frontEnd),
      clock_(*this, frontEnd),
      random_(config.seed),
      dos_(DosPart(config), *printer_),
      // Leaving graphics sets the text mode that was active before, as the PC's BIOS does.
      graphics_(config.adapter, [this] { console_.TextMode(console_.CurrentMode()); }),
      port_(*printer_) {}

DisplayKind EmulatedPc::Display() const {
  return graphics_.InGraphicsMode() ? DisplayKind::kGraphics : DisplayKind::kText;
}

void EmulatedPc::PressPrintScreen() {
  if (dos_.GetIntVec(5) == kPrintScreenHandler) PrintTextScreen();
}

void EmulatedPc::PrintTextScreen() {
  const TextScreenView view = console_.View();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(view.cells.size() / 2 + 2 * kTextRows);
  for (std::size_t i = 0; i < view.cells.size(); i += 2) {
    bytes.push_back(view.cells[i]);
    if ((i / 2 + 1) % static_cast<std::size_t>(view.columns) == 0) {
      bytes.push_back('\r');
      bytes.push_back('\n');
    }
  }
  // The screen print is a printout of its own.
  if (printer_->Writable() && printer_->Write(bytes)) printer_->Flush();
}

}  // namespace platform
