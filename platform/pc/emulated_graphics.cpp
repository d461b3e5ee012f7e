/*
 * Serves BGI-like graphics calls by drawing palette indices into pages in memory, which VisualView
 * hands out together with the RGB colours to show them in. InitGraph has to succeed first: it
 * checks driver and mode against the adapter and the mode table, then SetGraphMode creates the
 * pages and resets the drawing state. Errors are not returned but kept in result_ until
 * GraphResult fetches them. Drawing goes to the active page and display comes from the visual
 * page, so the two can differ. RestoreCrtMode leaves the picture but keeps driver and pages, while
 * CloseGraph drops them.
 */
#include "platform/pc/emulated_graphics.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "common/cp437.h"
#include "platform/pc/font8x8.h"

namespace platform {

// One row of the mode table. The number of colours must be a power of two, because colour numbers
// are reduced with colors - 1 as a bit mask. The shown colours matter only in colour modes with
// fewer than 16 colours; monochrome modes take kMonoDark and kMonoLit instead.
struct GraphicsMode {
  int driver;
  int mode;
  int width;
  int height;
  int colors;  // 2, 4 or 16
  int pages;
  bool monochrome;
  // EGA colours that the indices of a 2- or 4-colour mode show; index 0 shows the background.
  std::array<std::uint8_t, 4> shown;
};

namespace {

namespace gd = graphics_driver;

constexpr int kGraphicsError = -11;  // "Graphics error": an argument the mode cannot take

// The 16 colours of the EGA and VGA as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kEgaColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint32_t kMonoDark = 0x000000;
constexpr std::uint32_t kMonoLit = 0xE0E0E0;

// The four CGA palettes of the 320 x 200 modes: green/red/brown and cyan/magenta/light grey,
// each bright (modes 0 and 1) and dim (modes 2 and 3). The charts use mode 2, whose dim colours
// stand out on their white background, where yellow would hardly show.
constexpr std::array<std::uint8_t, 4> kCgaDim0 = {0, 2, 4, 6};
constexpr std::array<std::uint8_t, 4> kCgaDim1 = {0, 3, 5, 7};
constexpr std::array<std::uint8_t, 4> kCgaBright0 = {0, 10, 12, 14};
constexpr std::array<std::uint8_t, 4> kCgaBright1 = {0, 11, 13, 15};
// A two-colour mode reads only the first two entries; the others just fill the array.
constexpr std::array<std::uint8_t, 4> kWhiteOnBackground = {0, 15, 15, 15};
constexpr std::array<std::uint8_t, 4> kEgaFirstFour = {0, 1, 2, 3};
constexpr std::array<std::uint8_t, 4> kMono = {0, 1, 1, 1};
// For the 16-colour modes, where the index is itself the EGA colour.
constexpr std::array<std::uint8_t, 4> kNotUsed = {};

// The modes of each driver, from the lowest resolution to the best. The 256-colour modes of
// the IBM 8514 are not emulated.
constexpr std::array<GraphicsMode, 27> kModes = {{
    {gd::kCga, 0, 320, 200, 4, 1, false, kCgaBright0},
    {gd::kCga, 1, 320, 200, 4, 1, false, kCgaBright1},
    {gd::kCga, 2, 320, 200, 4, 1, false, kCgaDim0},
    {gd::kCga, 3, 320, 200, 4, 1, false, kCgaDim1},
    {gd::kCga, 4, 640, 200, 2, 1, false, kWhiteOnBackground},
    {gd::kMcga, 0, 320, 200, 4, 1, false, kCgaBright0},
    {gd::kMcga, 1, 320, 200, 4, 1, false, kCgaBright1},
    {gd::kMcga, 2, 320, 200, 4, 1, false, kCgaDim0},
    {gd::kMcga, 3, 320, 200, 4, 1, false, kCgaDim1},
    {gd::kMcga, 4, 640, 200, 2, 1, false, kWhiteOnBackground},
    {gd::kMcga, 5, 640, 480, 2, 1, false, kWhiteOnBackground},
    {gd::kEga, 0, 640, 200, 16, 4, false, kNotUsed},
    {gd::kEga, 1, 640, 350, 16, 2, false, kNotUsed},
    {gd::kEga64, 0, 640, 200, 16, 1, false, kNotUsed},
    {gd::kEga64, 1, 640, 350, 4, 1, false, kEgaFirstFour},
    {gd::kEgaMono, 3, 640, 350, 2, 2, true, kMono},
    {gd::kHercMono, 0, 720, 348, 2, 2, true, kMono},
    {gd::kAtt400, 0, 320, 200, 4, 1, false, kCgaBright0},
    {gd::kAtt400, 1, 320, 200, 4, 1, false, kCgaBright1},
    {gd::kAtt400, 2, 320, 200, 4, 1, false, kCgaDim0},
    {gd::kAtt400, 3, 320, 200, 4, 1, false, kCgaDim1},
    {gd::kAtt400, 4, 640, 200, 2, 1, false, kWhiteOnBackground},
    {gd::kAtt400, 5, 640, 400, 2, 1, false, kWhiteOnBackground},
    {gd::kVga, 0, 640, 200, 16, 4, false, kNotUsed},
    {gd::kVga, 1, 640, 350, 16, 2, false, kNotUsed},
    {gd::kVga, 2, 640, 480, 16, 1, false, kNotUsed},
    {gd::kPc3270, 0, 720, 350, 2, 1, true, kMono},
}};

// The result points into the constant table, so mode_ may keep it for as long as the program runs.
const GraphicsMode* FindMode(int driver, int mode) {
  for (const GraphicsMode& m : kModes) {
    if (m.driver == driver && m.mode == mode) return &m;
  }
  return nullptr;
}

// The best mode of a driver; 0 for a driver without emulated modes.
int BestMode(int driver) {
  int best = 0;
  for (const GraphicsMode& m : kModes) {
    // There is no early exit: the last matching row wins, so the rows of a driver must stay in
    // rising order. For kVga this gives mode 2, for kEgaMono mode 3.
    if (m.driver == driver) best = m.mode;
  }
  return best;
}

int DriverOf(Adapter adapter) {
  switch (adapter) {
    case Adapter::kNone:
      // An error code takes the place of a driver number here; DetectGraph recognises it by its
      // negative sign.
      return graphics_error::kNotDetected;
    case Adapter::kCga:
      return gd::kCga;
    case Adapter::kMcga:
      return gd::kMcga;
    case Adapter::kEga:
      return gd::kEga;
    case Adapter::kEga64:
      return gd::kEga64;
    case Adapter::kEgaMono:
      return gd::kEgaMono;
    case Adapter::kIbm8514:
      return gd::kIbm8514;
    case Adapter::kHerc:
      return gd::kHercMono;
    case Adapter::kAtt400:
      return gd::kAtt400;
    case Adapter::kVga:
      return gd::kVga;
    case Adapter::kPc3270:
      return gd::kPc3270;
  }
  return graphics_error::kNotDetected;
}

// The drivers that can run on an adapter: its own and those of the adapters it emulates.
bool HardwareRuns(Adapter adapter, int driver) {
  auto among = [driver](std::initializer_list<int> drivers) {
    return std::find(drivers.begin(), drivers.end(), driver) != drivers.end();
  };
  switch (adapter) {
    case Adapter::kNone:
      return false;
    case Adapter::kCga:
      return among({gd::kCga});
    case Adapter::kMcga:
      return among({gd::kCga, gd::kMcga});
    case Adapter::kEga:
      return among({gd::kCga, gd::kEga, gd::kEga64});
    case Adapter::kEga64:
      return among({gd::kCga, gd::kEga64});
    case Adapter::kEgaMono:
      return among({gd::kEgaMono});
    case Adapter::kIbm8514:
      // The adapter's own driver is accepted here but has no rows in kModes, so InitGraph ends
      // with kInvalidMode for it. The other drivers in this list do have modes.
      return among({gd::kIbm8514, gd::kVga, gd::kEga, gd::kEga64, gd::kCga, gd::kMcga});
    case Adapter::kHerc:
      return among({gd::kHercMono});
    case Adapter::kAtt400:
      return among({gd::kCga, gd::kAtt400});
    case Adapter::kVga:
      return among({gd::kCga, gd::kMcga, gd::kEga, gd::kEga64, gd::kVga});
    case Adapter::kPc3270:
      return among({gd::kPc3270});
  }
  return false;
}

std::string DriverFile(int driver) {
  switch (driver) {
    case gd::kCga:
    case gd::kMcga:
      return "CGA.BGI";
    case gd::kEga:
    case gd::kEga64:
    case gd::kEgaMono:
    case gd::kVga:
      return "EGAVGA.BGI";
    case gd::kIbm8514:
      return "IBM8514.BGI";
    case gd::kHercMono:
      return "HERC.BGI";
    case gd::kAtt400:
      return "ATT.BGI";
    case gd::kPc3270:
      return "PC3270.BGI";
    default:
      // Reached for an unknown driver and for the error code that DriverOf gives without an
      // adapter. The file name only appears in error messages; nothing is loaded from it.
      return "";
  }
}

// The fill patterns by style number: 0 empty (background), 1 solid, then lines, slashes,
// hatches, interleaving and dots.
constexpr std::array<FillPattern, 12> kFillStyles = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // thin backslashes
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};
// One past the last index of kFillStyles, so it must grow along with the table.
constexpr int kUserFill = 12;

}  // namespace

EmulatedGraphics::EmulatedGraphics(Adapter hardware, std::function<void()> onLeaveGraphics)
    : hardware_(hardware),
      onLeaveGraphics_(std::move(onLeaveGraphics)),
      driverFile_(DriverFile(DriverOf(hardware))) {
  // Until SetFillPattern is called, the user fill style is solid. Later mode changes leave this
  // pattern alone.
  userPattern_.fill(0xFF);
}

bool EmulatedGraphics::InGraphicsMode() const {
  return inGraphics_;
}

GraphicsView EmulatedGraphics::VisualView() const {
  if (!inGraphics_) return {};
  const Framebuffer& page = pages_[static_cast<std::size_t>(visualPage_)];
  GraphicsView view;
  view.width = page.Width();
  view.height = page.Height();
  view.pixels = page.Pixels();
  view.characters = page.Characters();
  for (std::size_t i = 0; i < view.palette.size(); ++i) {
    if (mode_->monochrome) {
      view.palette[i] = i == 0 ? kMonoDark : kMonoLit;
      continue;
    }
    // Palette entries beyond the mode's colours repeat the lower ones. With 4 colours, entry 6
    // becomes index 2, which CGA mode 2 shows as EGA colour 4, red.
    const std::size_t index = i & static_cast<std::size_t>(mode_->colors - 1);
    std::uint8_t ega = mode_->colors == 16 ? static_cast<std::uint8_t>(index) : mode_->shown[index];
    // The background is applied here and not in the pixels, so SetBkColor recolours everything
    // already drawn with colour 0. Monochrome modes never get this far and ignore it.
    if (index == 0) ega = background_;
    view.palette[i] = kEgaColors[ega];
  }
  return view;
}

void EmulatedGraphics::DetectGraph(int& driver, int& mode) {
  driver = DriverOf(hardware_);
  // On failure the caller's driver variable keeps the negative code, and the mode is set to 0.
  if (driver < 0) {
    mode = 0;
    result_ = graphics_error::kNotDetected;
    return;
  }
  mode = BestMode(driver);
  result_ = graphics_error::kOk;
}

void EmulatedGraphics::InitGraph(int& driver, int& mode, std::string_view) {
  // Detection overwrites both variables of the caller, so a mode passed along with kDetect is
  // lost.
  if (driver == gd::kDetect) {
    DetectGraph(driver, mode);
    if (result_ != graphics_error::kOk) return;
  }
  if (!HardwareRuns(hardware_, driver)) {
    result_ = graphics_error::kNotDetected;
    return;
  }
  // Both checks come before driver_ is touched, so a refused call leaves an earlier driver, its
  // mode and its pages as they were.
  if (FindMode(driver, mode) == nullptr) {
    result_ = graphics_error::kInvalidMode;
    return;
  }
  driver_ = driver;
  driverFile_ = DriverFile(driver);
  SetGraphMode(mode);
}

int EmulatedGraphics::GraphResult() {
  // Reading clears the code: a second call returns kOk, so a caller that needs the value twice
  // must store it. Successful drawing calls do not clear an older error, but a successful
  // DetectGraph or SetGraphMode does.
  return std::exchange(result_, graphics_error::kOk);
}

std::string EmulatedGraphics::GraphErrorMsg(int code) {
  switch (code) {
    case 0:
      return "No error";
    case -1:
      return "(BGI) graphics not installed";
    case -2:
      return "Graphics hardware not detected";
    case -3:
      return "Grafiktreiber nicht gefunden (" + driverFile_ + ")";
    case -4:
      return "Invalid device driver file (" + driverFile_ + ")";
    case -5:
      // Texts with umlauts are converted to code page 437; the plain ASCII ones read the same in
      // both encodings.
      return Cp437("Zuwenig Speicher für den Treiber");
    case -6:
      return "Out of memory in scan fill";
    case -7:
      return "Out of memory in flood fill";
    case -8:
      return "Font nicht gefunden (" + driverFile_ + ")";
    case -9:
      return Cp437("Zuwenig Speicherplatz für Font");
    case -10:
      return Cp437("Grafik wird vom Treiber nicht unterstützt");
    case -11:
      return "Graphics error";
    case -12:
      return "Graphics I/O error";
    case -13:
      return "Invalid font file (" + driverFile_ + ")";
    case -14:
      return "Invalid font number";
    case -15:
      return "Invalid device number";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

bool EmulatedGraphics::Installed() {
  // A driver number other than 0 also means that mode_ is set and pages_ is not empty, which is
  // why the other methods ask here before using either. It does not mean that graphics mode is on:
  // after RestoreCrtMode drawing still reaches the pages.
  if (driver_ != 0) return true;
  result_ = graphics_error::kNoInitGraph;
  return false;
}

void EmulatedGraphics::SetGraphMode(int mode) {
  if (!Installed()) return;
  // Only modes of the installed driver are found. An unknown one leaves the current mode and
  // picture in place.
  const GraphicsMode* found = FindMode(driver_, mode);
  if (found == nullptr) {
    result_ = graphics_error::kInvalidMode;
    return;
  }
  mode_ = found;
  // The pages are replaced even when the same mode is set again, so earlier drawings are gone.
  pages_.assign(static_cast<std::size_t>(found->pages), Framebuffer(found->width, found->height));
  activePage_ = 0;
  visualPage_ = 0;
  // The highest colour of the mode: 15, 3 or 1. The fill colour below copies it and so has to come
  // after it.
  color_ = static_cast<std::uint8_t>(found->colors - 1);
  background_ = 0;
  fillColor_ = color_;
  fillPattern_ = kFillStyles[kSolidFill];
  textX_ = 0;
  textY_ = 0;
  inGraphics_ = true;
  result_ = graphics_error::kOk;
}

void EmulatedGraphics::LeaveGraphicsMode() {
  // Makes the callback run once for each time graphics mode is left: CloseGraph after
  // RestoreCrtMode does not call it again.
  if (!inGraphics_) return;
  // Cleared before the callback, so that InGraphicsMode already answers false while the callback
  // runs.
  inGraphics_ = false;
  if (onLeaveGraphics_) onLeaveGraphics_();
}

void EmulatedGraphics::RestoreCrtMode() {
  // The driver stays installed, so SetGraphMode can return to graphics without another InitGraph.
  if (Installed()) LeaveGraphicsMode();
}

void EmulatedGraphics::CloseGraph() {
  if (!Installed()) return;
  // Comes first so that mode and pages still exist while the callback runs.
  LeaveGraphicsMode();
  driver_ = 0;
  mode_ = nullptr;
  pages_.clear();
}

int EmulatedGraphics::GetMaxX() {
  // The last valid coordinate, 639 for a width of 640. Without a driver the answer is 0 and the
  // error code is set.
  return Installed() ? mode_->width - 1 : 0;
}
int EmulatedGraphics::GetMaxY() {
  return Installed() ? mode_->height - 1 : 0;
}

void EmulatedGraphics::SetActivePage(int page) {
  if (!Installed()) return;
  // pages_ holds exactly this many entries, so the check keeps ActivePage within the vector. A
  // refused number leaves the page unchanged.
  if (page < 0 || page >= mode_->pages) {
    result_ = kGraphicsError;
    return;
  }
  activePage_ = page;
}

void EmulatedGraphics::SetVisualPage(int page) {
  if (!Installed()) return;
  if (page < 0 || page >= mode_->pages) {
    result_ = kGraphicsError;
    return;
  }
  // Only the choice of page changes, nothing is copied. A picture can thus be finished on a hidden
  // page and then shown, in modes with more than one page.
  visualPage_ = page;
}

void EmulatedGraphics::MoveTo(int x, int y) {
  if (!Installed()) return;
  // Only OutText uses this position; Line and the bars neither read nor move it.
  textX_ = x;
  textY_ = y;
}

void EmulatedGraphics::OutText(std::string_view cp437) {
  if (!Installed()) return;
  for (char c : cp437) {
    // The cast turns a negative char into its code from 128 to 255.
    ActivePage().DrawCharacter(textX_, textY_, static_cast<std::uint8_t>(c), color_);
    // The position stays behind the text, so the next OutText continues there: ten characters from
    // x = 0 end at 80. There is no line wrap.
    textX_ += 8;
  }
}

void EmulatedGraphics::Line(int x1, int y1, int x2, int y2) {
  if (Installed()) ActivePage().DrawLine(x1, y1, x2, y2, color_);
}

void EmulatedGraphics::Bar(int x1, int y1, int x2, int y2) {
  // Drawn without an outline, in the fill colour; color_ plays no part.
  if (Installed()) ActivePage().FillBar(x1, y1, x2, y2, fillPattern_, fillColor_);
}

void EmulatedGraphics::Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  if (!Installed()) return;
  Framebuffer& page = ActivePage();
  // Sorting the corners puts the side on the right and the top above, whatever order they came in.
  // With corners (10,50) and (30,20) and depth 5, the side reaches (35,45) and (35,15). The 64-bit
  // type keeps right + d from overflowing an int.
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t upper = std::min(y1, y2);
  const std::int64_t lower = std::max(y1, y2);
  const std::int64_t d = depth;
  // Filled first, so that the outline is drawn over the fill and stays whole.
  page.FillBar(left, upper, right, lower, fillPattern_, fillColor_);
  page.DrawLine(left, upper, right, upper, color_);
  page.DrawLine(right, upper, right, lower, color_);
  page.DrawLine(right, lower, left, lower, color_);
  page.DrawLine(left, lower, left, upper, color_);
  page.DrawLine(right, lower, right + d, lower - d, color_);
  page.DrawLine(right, upper, right + d, upper - d, color_);
  page.DrawLine(right + d, lower - d, right + d, upper - d, color_);
  if (top) {
    page.DrawLine(left, upper, left + d, upper - d, color_);
    page.DrawLine(left + d, upper - d, right + d, upper - d, color_);
  }
}

std::uint8_t EmulatedGraphics::ColorNumber(int color) const {
  // Masking would turn an even number such as 2 into 0 and make it invisible. With more colours
  // the low bits count: 18 becomes 2 among 16 colours. Callers must have checked Installed, since
  // mode_ is used here.
  if (mode_->colors == 2) return color != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(color & (mode_->colors - 1));
}

void EmulatedGraphics::SetColor(int color) {
  if (Installed()) color_ = ColorNumber(color);
}

void EmulatedGraphics::SetBkColor(int color) {
  // Always one of the 16 EGA colours, even in modes with fewer colours, because VisualView uses it
  // as an index into kEgaColors.
  if (Installed()) background_ = static_cast<std::uint8_t>(color & 0x0F);
}

void EmulatedGraphics::SetFillStyle(int pattern, int color) {
  if (!Installed()) return;
  // Guards the table access below; a refused style leaves pattern and colour both unchanged.
  if (pattern < 0 || pattern > kUserFill) {
    result_ = kGraphicsError;
    return;
  }
  fillPattern_ =
      pattern == kUserFill ? userPattern_ : kFillStyles[static_cast<std::size_t>(pattern)];
  fillColor_ = ColorNumber(color);
}

void EmulatedGraphics::SetFillPattern(const FillPattern& pattern, int color) {
  if (!Installed()) return;
  // Stored twice so that SetFillStyle with kUserFill can bring the pattern back after another
  // style has replaced it.
  userPattern_ = pattern;
  fillPattern_ = pattern;
  fillColor_ = ColorNumber(color);
}

int EmulatedGraphics::GetPixel(int x, int y) {
  if (!Installed()) return 0;
  // Gives the palette index, not an RGB value. A 0 can be colour 0 or a missing driver;
  // GraphResult tells which.
  return ActivePage().At(x, y);
}

}  // namespace platform
