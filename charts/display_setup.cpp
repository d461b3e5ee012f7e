/*
 * Finds or accepts the graphics adapter, tests it by switching graphics on once, and derives the
 * chart scale and colours from it. StartGraphics comes first, because it fills in the driver and
 * adapter name that AskMonitorType shows and tests. ApplyColorScheme follows the monitor answer,
 * since the choice of scheme depends on driver and monitor. The results live in ctx.display, which
 * the charts read. A graphics error or an unknown adapter argument ends the program from within
 * these functions, so their callers do not see a failure.
 */
#include "charts/display_setup.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "ui/screen_helpers.h"

namespace charts {
namespace {

namespace driver = platform::graphics_driver;

constexpr int kPrintScreenVector = 5;
constexpr int kMonitorWaitSteps = 255;
// 255 steps of 15 ms make a wait of about 3.8 seconds.
constexpr int kMonitorWaitStepMs = 15;

struct AdapterRow {
  std::string_view argument;
  int driver;
  int mode;
  std::string_view nameByArgument;
  std::string_view nameDetected;
};

// One row per supported adapter, searched by driver number or by command line argument. The two
// names differ for E64 and EM only, so the name on screen depends on how the adapter was chosen.
constexpr std::array<AdapterRow, 7> kAdapters = {{
    {"C", driver::kCga, 2, "CGA", "CGA"},
    {"M", driver::kMcga, 2, "MCGA", "MCGA"},
    {"E", driver::kEga, 1, "EGA", "EGA"},
    {"E64", driver::kEga64, 1, "EGA64", "EGA 64"},
    {"EM", driver::kEgaMono, 3, "EGAmono", "EGA Mono"},
    {"H", driver::kHercMono, 0, "Hercules", "Hercules"},
    {"V", driver::kVga, 1, "VGA", "VGA"},
}};

constexpr std::array<std::string_view, 8> kAbbreviationList = {
    "Folgende Abkürzungen für Grafikkarten sind möglich:",
    "C   - CGA",
    "M   - MCGA",
    "E   - EGA",
    "E64 - EGA mit 64k",
    "EM  - EGA mit Monochrom-Monitor",
    "H   - Hercules",
    "V   - VGA",
};

// One column of the colour table.
struct ColorScheme {
  // The schemes below fill these fields by position, so a changed order here silently swaps
  // colours there.
  int colBlack, colBlue, colGreen, colCyan, colRed, colWhite, colYellow;
  int chartColor1, chartColor2, chartColor3, chartBackground;
};

constexpr ColorScheme kColorMonitor{0, 1, 2, 3, 4, 15, 14, 1, 2, 3, 15};
constexpr ColorScheme kMonochromeMonitor{0, 0, 7, 7, 0, 7, 7, 2, 2, 2, 15};
constexpr ColorScheme kEgaMonoAdapter{0, 0, 7, 7, 0, 7, 7, 1, 1, 1, 0};
// The chart colours are 0 on background 1, which fits the screen that LightHerculesScreen fills
// with colour 1.
constexpr ColorScheme kHerculesAdapter{0, 0, 15, 15, 0, 15, 15, 0, 0, 0, 1};

std::optional<AdapterRow> RowByDriver(int graphDriver) {
  for (const auto& row : kAdapters) {
    if (row.driver == graphDriver) return row;
  }
  return std::nullopt;
}

std::optional<AdapterRow> RowByArgument(std::string_view argument) {
  for (const auto& row : kAdapters) {
    // The whole argument must match, so "E6" finds nothing, although it begins like "E64".
    if (row.argument == argument) return row;
  }
  return std::nullopt;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) c = platform::AsciiUpper(c);
  return text;
}

bool MonochromeAdapter(int graphDriver) {
  return graphDriver == driver::kEgaMono || graphDriver == driver::kHercMono;
}

// Every stop of the set-up puts the PrintScreen key back before the program ends.
[[noreturn]] void EndProgram(ui::ProgramContext& ctx) {
  ctx.pc.DosServices().SetIntVec(kPrintScreenVector, ctx.savedVector5);
  // The exit code is 0 even after a graphics error, so a calling batch file cannot tell the two
  // apart by it.
  ctx.pc.DosServices().Halt(0);
  // Halt ends the program; the compiler does not carry noreturn through a virtual call.
  __builtin_unreachable();
}

// Takes its message from ctx.display.graphError, which the caller must have set before.
[[noreturn]] void FailGraphics(ui::ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  console.ClearWindow();
  ui::WriteText(ctx, "  Grafik-Fehler: ");
  console.Write(ctx.pc.Gfx().GraphErrorMsg(ctx.display.graphError));
  console.Write('\a');
  console.WriteLine();
  EndProgram(ctx);
}

[[noreturn]] void ListAbbreviations(ui::ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  console.ClearWindow();
  for (std::string_view line : kAbbreviationList) {
    ui::WriteText(ctx, line);
    console.WriteLine();
  }
  EndProgram(ctx);
}

void WriteBlinkingChoice(ui::ProgramContext& ctx, int row, std::string_view letter,
                         std::string_view rest) {
  ui::WriteAt(ctx, 30, row, "(");
  ui::SetBlink(ctx, '+');
  ui::WriteText(ctx, letter);
  // Blinking is switched off before the rest is written, so that only the letter to press blinks.
  ui::SetBlink(ctx, '-');
  ui::WriteText(ctx, rest);
}

// The monochrome adapters answer the monitor question themselves: the dialogue stands until
// a key is pressed, which stays in the buffer, or for 255 steps of 15 ms.
void WaitForKeyOrTimeout(ui::ProgramContext& ctx) {
  for (int step = 0; step < kMonitorWaitSteps && !ctx.pc.Keys().KeyPressed(); ++step) {
    ctx.pc.Time().Delay(kMonitorWaitStepMs);
  }
}

// True means monochrome. Other keys are ignored, and unlike WaitForKeyOrTimeout this wait has no
// time limit.
bool ReadMonitorAnswer(ui::ProgramContext& ctx) {
  while (true) {
    const char c = ctx.pc.Keys().ReadKey();
    if (c == 'M' || c == 'm') return true;
    if (c == 'F' || c == 'f') return false;
  }
}

const ColorScheme& SchemeFor(const DisplaySettings& display) {
  // The adapter is tested before the monitor answer, because AskMonitorType leaves that flag
  // untouched for the two monochrome adapters.
  if (display.graphDriver == driver::kHercMono) return kHerculesAdapter;
  if (display.graphDriver == driver::kEgaMono) return kEgaMonoAdapter;
  if (display.monochromeMonitor) return kMonochromeMonitor;
  return kColorMonitor;
}

}  // namespace

void StartGraphics(ui::ProgramContext& ctx) {
  auto& d = ctx.display;
  auto& gfx = ctx.pc.Gfx();
  int proposedMode = 0;
  d.graphDriver = driver::kDetect;
  gfx.DetectGraph(d.graphDriver, proposedMode);
  d.graphError = gfx.GraphResult();
  // Kept apart because an argument may replace graphDriver below, while this field still tells
  // what was found.
  d.detectedDriver = d.graphDriver;
  if (d.graphError != platform::graphics_error::kOk) FailGraphics(ctx);

  // Exactly one argument overrides the detection; with none, or with two or more, the detected
  // driver decides.
  if (ctx.pc.DosServices().ParamCount() == 1) {
    ReadAdapterArgument(ctx, d.graphDriver);
  } else {
    const auto row = RowByDriver(d.graphDriver);
    if (!row) {
      // Detection itself succeeded here, so the error code is set by hand to give FailGraphics
      // something to report.
      d.graphError = platform::graphics_error::kInvalidMode;
      FailGraphics(ctx);
    }
    d.graphMode = row->mode;
    d.adapterName = row->nameDetected;
  }

  gfx.InitGraph(d.graphDriver, d.graphMode, "");
  d.graphError = gfx.GraphResult();
  if (d.graphError != platform::graphics_error::kOk) FailGraphics(ctx);
  // The size can be asked only while graphics is on, so this stands between InitGraph and
  // RestoreCrtMode. With a largest x of 639 the scale is 1.996875, and world 320 falls on the last
  // pixel column.
  d.xScale = static_cast<double>(gfx.GetMaxX()) / 320.0;
  d.yScale = static_cast<double>(gfx.GetMaxY()) / 200.0;
  gfx.RestoreCrtMode();
}

void ReadAdapterArgument(ui::ProgramContext& ctx, int& driverNumber) {
  const auto row = RowByArgument(AsciiUpper(ctx.pc.DosServices().ParamStr(1)));
  // Does not return, so row holds a value from here on.
  if (!row) ListAbbreviations(ctx);
  // StartGraphics passes ctx.display.graphDriver itself as this reference, so driver, mode and
  // name change together.
  driverNumber = row->driver;
  ctx.display.graphMode = row->mode;
  ctx.display.adapterName = row->nameByArgument;
}

void AskMonitorType(ui::ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  ui::ShowCursor(ctx, 0);
  console.ClearWindow();
  // Keys typed earlier are dropped, or one of them could be taken for the answer.
  ui::FlushKeyboard(ctx);
  ui::DrawFrame(ctx, 2, 4, 77, 3, 16);
  console.Window(6, 5, 75, 14);
  ui::WriteAt(ctx, 4, 1, "Der aktuelle Modus der Grafikkarte ist vom Typ : ");
  ui::WriteText(ctx, ctx.display.adapterName);
  if (MonochromeAdapter(ctx.display.graphDriver)) {
    WaitForKeyOrTimeout(ctx);
  } else {
    ui::WriteAt(ctx, 16, 3, "Was für ein Monitor ist angeschlossen?");
    WriteBlinkingChoice(ctx, 6, "M", ")onochrom");
    WriteBlinkingChoice(ctx, 8, "F", ")arbe");
    ctx.display.monochromeMonitor = ReadMonitorAnswer(ctx);
  }
  // Later screens count from the top left corner again once the full window is back.
  console.Window(1, 1, platform::kTextColumns, platform::kTextRows);
}

// Copies the scheme afresh at each call, so it can be repeated whenever the text colours need
// setting again, as ShowDemandChart does on leaving.
void ApplyColorScheme(ui::ProgramContext& ctx) {
  auto& d = ctx.display;
  const ColorScheme& s = SchemeFor(d);
  d.colBlack = s.colBlack;
  d.colBlue = s.colBlue;
  d.colGreen = s.colGreen;
  d.colCyan = s.colCyan;
  d.colRed = s.colRed;
  d.colWhite = s.colWhite;
  d.colYellow = s.colYellow;
  d.chartColor1 = s.chartColor1;
  d.chartColor2 = s.chartColor2;
  d.chartColor3 = s.chartColor3;
  d.chartBackground = s.chartBackground;
  ctx.pc.Console().TextBackground(d.colWhite);
  ctx.pc.Console().TextColor(d.colBlack);
}

}  // namespace charts
