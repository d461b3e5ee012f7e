/*
 * Prints the graphics screen as horizontal bands of dots. HardCopy loads the configuration, waits
 * in PrinterReady, sends the set-up codes through the DOS device and lets BandPrinter send the
 * bands byte by byte through PrintByte. The order matters, because the band form and the codes
 * come from ctx.printerConfig. A false from PrintByte means a printer that stayed busy; it passes
 * up through SendBytes and PrintBand and ends the hard copy with the alarm chord.
 */
#include "printer/hard_copy.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

#include "storage/drive_selection.h"

namespace printer {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBell = 7;
// As graphicsCode2 this value means that no second code is sent, as in kStartingConfig.
constexpr std::uint8_t kNoSecondCode = 255;
constexpr std::uint8_t kNotBusy = 0x80;
constexpr int kBusyPollMs = 10;
constexpr int kStatusIntervalMs = 1000;

namespace status {
constexpr std::uint8_t kReady = 0xDF;
constexpr std::uint8_t kOffLine = 0xCF;
constexpr std::uint8_t kPaperEndOffLine = 0xEF;
constexpr std::uint8_t kPaperEndError = 0xF7;
}  // namespace status

constexpr char kDeviceName[] = "LPT1";

bool GivesUp(char key) {
  return key == kEsc || key == 'Q' || key == 'q';
}

// One write of the bytes to the DOS printer device; the I/O result instead of a stop.
int WriteToPrinterDevice(ui::ProgramContext& ctx, std::initializer_list<std::uint8_t> bytes) {
  std::unique_ptr<platform::RecordFile> device;
  int result =
      ctx.pc.DosServices().OpenFile(kDeviceName, bytes.size(), platform::OpenMode::kCreate, device);
  if (result != 0) return result;
  result = device->WriteRecord(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
  // Closed even after a failed write, whose error then takes precedence over that of the close.
  const int closeResult = device->Close();
  return result != 0 ? result : closeResult;
}

bool SendBytes(ui::ProgramContext& ctx, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    if (!PrintByte(ctx, byte)) return false;
  }
  return true;
}

// The shape of a printed band: the bytes of a column and the dot masks of each.
struct BandForm {
  int bytesPerColumn = 1;
  std::array<std::span<const std::uint8_t>, 3> masks;
};

// A band has 8 pixel rows for v 1 and 4 for v 2; on 24 needles that gives 8 x 3 or 4 x 6 dots, 24
// either way. On 9 needles only the first mask is filled, and bytesPerColumn keeps the loops off
// the empty ones.
std::optional<BandForm> BandFormOf(std::uint8_t pinCount, int v) {
  if (pinCount == 9) {
    if (v == 1) return BandForm{1, {dotMask9x1}};
    return BandForm{1, {dotMask9x2}};
  }
  if (pinCount == 24) {
    if (v == 1) return BandForm{3, {dotMask24x3[0], dotMask24x3[1], dotMask24x3[2]}};
    return BandForm{3, {dotMask24x6[0], dotMask24x6[1], dotMask24x6[2]}};
  }
  return std::nullopt;
}

enum class BandsEnd { kScreenPrinted, kStoppedByPlayer, kPrinterDead };

class BandPrinter {
 public:
  BandPrinter(ui::ProgramContext& ctx, std::uint16_t driver) : ctx_(ctx), driver_(driver) {
    platform::Graphics& gfx = ctx.pc.Gfx();
    maxX_ = gfx.GetMaxX();
    maxY_ = gfx.GetMaxY();
    // Low resolutions are doubled: maxima of 639 and 199 give h_ 1, v_ 2 and bands of 4 pixel
    // rows; 639 and 479 give 1, 1 and 8 rows.
    h_ = maxX_ > 600 ? 1 : 2;
    v_ = maxY_ > 300 ? 1 : 2;
    bandHeight_ = 8 / v_;
    form_ = BandFormOf(ctx.printerConfig.pinCount, v_);
  }

  // A printer type other than 9 or 24 prints no band.
  BandsEnd PrintBands() {
    if (!form_) return BandsEnd::kScreenPrinted;
    for (int y0 = 0; y0 < maxY_; y0 += bandHeight_) {
      if (!PrintBand(y0)) return BandsEnd::kPrinterDead;
      platform::Keyboard& keys = ctx_.pc.Keys();
      // Looked at between bands only, so ESC never cuts a band short; other keys are taken and
      // dropped.
      if (keys.KeyPressed() && keys.ReadKey() == kEsc) return BandsEnd::kStoppedByPlayer;
    }
    return BandsEnd::kScreenPrinted;
  }

 private:
  bool PrintBand(int y0) {
    const PrinterConfig& config = ctx_.printerConfig;
    const int n = h_ * maxX_;
    if (!SendBytes(ctx_, {kEsc, config.graphicsCode1})) return false;
    if (config.graphicsCode2 != kNoSecondCode && !PrintByte(ctx_, config.graphicsCode2)) {
      return false;
    }
    // The count is in columns, not bytes, low byte first: 639 goes out as 127 and 2, since 2 * 256
    // + 127 = 639. The loop below must send exactly this many, or the printer would confuse dots
    // with text and codes.
    if (!SendBytes(ctx_, {static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)}))
      return false;
    for (int x = 1; x <= maxX_; ++x) {
      const std::array<std::uint8_t, 3> column = ColumnBytes(x, y0);
      for (int copy = 0; copy < h_; ++copy) {
        for (int b = 0; b < form_->bytesPerColumn; ++b) {
          if (!PrintByte(ctx_, column[static_cast<std::size_t>(b)])) return false;
        }
      }
    }
    return SendBytes(ctx_, {13, 10});
  }

  std::array<std::uint8_t, 3> ColumnBytes(int x, int y0) {
    std::array<std::uint8_t, 3> column{};
    for (int y = y0; y < y0 + bandHeight_ && y < maxY_; ++y) {
      if (!PixelIsDot(ctx_, x, y, driver_)) continue;
      const auto k = static_cast<std::size_t>(y - y0);
      for (int b = 0; b < form_->bytesPerColumn; ++b) {
        // OR collects the rows of the band: on 24 needles with v_ 1, row 2 adds 0x03 to byte 0 and
        // 0x80 to byte 1, the dots 6, 7 and 8.
        column[static_cast<std::size_t>(b)] |= form_->masks[static_cast<std::size_t>(b)][k];
      }
    }
    return column;
  }

  ui::ProgramContext& ctx_;
  std::uint16_t driver_;
  std::optional<BandForm> form_;
  int maxX_ = 0;
  int maxY_ = 0;
  int h_ = 1;
  int v_ = 1;
  int bandHeight_ = 8;
};

// The second reading of a pass: a printer off line or out of paper sounds the alarm; an
// unknown status also ends the wait as if the player had given up.
void ActOnStatus(ui::ProgramContext& ctx, std::uint8_t s2, char& key) {
  switch (s2) {
    case status::kReady:
      return;
    case status::kOffLine:
    case status::kPaperEndOffLine:
    case status::kPaperEndError:
      storage::AlarmChord(ctx);
      return;
    default:
      storage::AlarmChord(ctx);
      key = kEsc;
      return;
  }
}

}  // namespace

bool PrintByte(ui::ProgramContext& ctx, std::uint8_t byte) {
  platform::PrinterPort& port = ctx.pc.Printer();
  platform::Clock& clock = ctx.pc.Time();
  const std::int64_t start = clock.NowMs();
  while ((port.BiosStatus() & kNotBusy) == 0) {
    // The limit runs afresh for each byte, so a slow printer that keeps taking bytes is not given
    // up.
    if (clock.NowMs() - start >= kPrinterBusyLimitMs) return false;
    clock.Delay(kBusyPollMs);
  }
  port.BiosPrint(byte);
  return true;
}

bool PixelIsDot(ui::ProgramContext& ctx, int x, int y, std::uint16_t driver) {
  const int color = ctx.pc.Gfx().GetPixel(x, y);
  // With this driver the pixels of colour 0 are printed, with others those of any other colour.
  if (driver == platform::graphics_driver::kHercMono) return color == 0;
  return color != 0;
}

bool PrinterReady(ui::ProgramContext& ctx) {
  platform::PrinterPort& port = ctx.pc.Printer();
  platform::Keyboard& keys = ctx.pc.Keys();
  char key = 0;
  bool bothReady = false;
  while (!GivesUp(key) && !bothReady) {
    const std::uint8_t s1 = port.ReadStatusPort();
    ctx.pc.Time().Delay(kStatusIntervalMs);
    const std::uint8_t s2 = port.ReadStatusPort();
    ActOnStatus(ctx, s2, key);
    if (keys.KeyPressed()) key = keys.ReadKey();
    // Only bits set in both readings, a second apart, survive: 0xDF and 0xCF give 0xCF, and the
    // wait goes on.
    bothReady = (s1 & s2) == status::kReady;
  }
  bool ready = !GivesUp(key);
  // Written in either case; the result counts only after giving up, when a success still lets the
  // printing go ahead.
  const int written = WriteToPrinterDevice(ctx, {13, 10});
  if (!ready) {
    // The player gave up or the status was unknown: the device decides.
    if (written == 0) {
      ready = true;
    } else {
      ctx.pc.Console().Write(static_cast<char>(kBell));
    }
  }
  return ready;
}

void HardCopy(ui::ProgramContext& ctx, std::uint16_t driver) {
  if (!ReadPrinterConfig(ctx)) return;
  if (!PrinterReady(ctx)) return;
  const PrinterConfig& config = ctx.printerConfig;
  WriteToPrinterDevice(
      ctx, {kEsc, config.initCode, kEsc, config.lineSpacingCode, config.lineSpacingAmount});
  const BandsEnd end = BandPrinter(ctx, driver).PrintBands();
  // Reached after a stop by the player too, so the init code is sent again; a dead printer is sent
  // nothing more.
  if (end == BandsEnd::kPrinterDead || !SendBytes(ctx, {kEsc, config.initCode, kBell})) {
    // A printer that stays busy takes nothing more: give up as for one that is off line.
    storage::AlarmChord(ctx);
    return;
  }
  ctx.pc.Console().Write(static_cast<char>(kBell));
}

}  // namespace printer
