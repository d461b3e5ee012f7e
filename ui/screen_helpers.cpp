/*
 * Gives the screens one set of text operations and hides how the adapters differ. The settings in
 * ctx.display decide the video segment, the cursor shape, the colour pairs and whether 40 columns
 * are emulated in a window. SetTextScreen brings the console into a known state, and
 * RestoreTextScreen goes through it before copying an image back from ctx.screenStore. Text in
 * UTF-8 has to go through WriteText; frame characters are written directly as code page 437 bytes.
 */
#include "ui/screen_helpers.h"

#include <algorithm>

#include "common/cp437.h"

namespace ui {
namespace {

constexpr std::size_t kBlanksLimit = 80;

platform::TextConsole& Console(ProgramContext& ctx) {
  return ctx.pc.Console();
}

// EGAMono and Hercules keep their text memory at B000h and have no 40-column mode.
bool MonochromeAdapter(const ProgramContext& ctx) {
  return ctx.display.graphDriver == platform::graphics_driver::kEgaMono ||
         ctx.display.graphDriver == platform::graphics_driver::kHercMono;
}

std::uint16_t VideoSegment(const ProgramContext& ctx) {
  return MonochromeAdapter(ctx) ? platform::kMonoSegment : platform::kColorSegment;
}

// The adapters whose cursor cell has 14 scan lines take the taller cursor.
bool TallCursorAdapter(int detectedDriver) {
  using namespace platform::graphics_driver;
  return detectedDriver == kEga || detectedDriver == kEga64 || detectedDriver == kEgaMono ||
         detectedDriver == kHercMono || detectedDriver == kVga;
}

// On the monochrome adapters the 40 columns are a window in the middle of the 80-column
// screen, framed by a lit border.
void EmulateFortyColumns(ProgramContext& ctx) {
  auto& console = Console(ctx);
  console.Window(1, 1, platform::kTextColumns, platform::kTextRows);
  console.TextBackground(ctx.display.colWhite);
  console.TextColor(ctx.display.colBlack);
  console.ClearWindow();
  // This strip is one cell wider on each side than the final window of columns 21 to 60, which
  // leaves the border.
  console.Window(20, 1, 61, platform::kTextRows);
  console.TextBackground(ctx.display.colBlack);
  console.TextColor(ctx.display.colWhite);
  console.ClearWindow();
  console.Window(21, 1, 60, platform::kTextRows);
}

}  // namespace

void FlushKeyboard(ProgramContext& ctx) {
  auto& keys = ctx.pc.Keys();
  while (keys.KeyPressed()) keys.ReadKey();
}

void ClearRows(ProgramContext& ctx, std::uint8_t fromRow, std::uint8_t toRow) {
  auto& console = Console(ctx);
  // Working upwards leaves the cursor at the start of fromRow; a fromRow greater than toRow clears
  // nothing.
  for (int row = toRow; row >= fromRow; --row) {
    console.GotoXY(1, row);
    console.ClearToEndOfRow();
  }
}

void SetBlink(ProgramContext& ctx, char ch) {
  auto& console = Console(ctx);
  if (ch == '+' || ch == '-') {
    // Either sign flips the blink bit, so a second call undoes the first: 0x70 becomes 0xF0 and
    // then 0x70 again.
    console.SetTextAttr(static_cast<std::uint8_t>(console.TextAttr() ^ 0x80));
  }
}

void ShowCursor(ProgramContext& ctx, int mode) {
  auto& console = Console(ctx);
  if (mode == 1) {
    if (TallCursorAdapter(ctx.display.detectedDriver)) {
      console.SetCursorShape(2, 10);
    } else {
      console.SetCursorShape(1, 8);
    }
  } else if (mode == 0) {
    // A start line beyond the end line hides the cursor.
    console.SetCursorShape(16, 0);
  }
}

void NormalColors(ProgramContext& ctx) {
  auto& console = Console(ctx);
  console.TextColor(ctx.display.colBlack);
  console.TextBackground(ctx.display.colWhite);
}

void SetColorPair(ProgramContext& ctx, std::uint8_t pair) {
  const auto& d = ctx.display;
  auto& console = Console(ctx);
  const auto set = [&console](int text, int background) {
    console.TextColor(text);
    console.TextBackground(background);
  };
  // One pair serves for all cases here, so even an unknown number sets colours; on a colour screen
  // it leaves them unchanged.
  if (MonochromeAdapter(ctx) || d.monochromeMonitor) {
    set(d.colCyan, d.colRed);
    return;
  }
  switch (pair) {
    case 1:
      set(d.colCyan, d.colRed);
      break;
    case 2:
      set(d.colWhite, d.colGreen);
      break;
    case 3:
      set(d.colRed, d.colCyan);
      break;
    case 14:
      set(d.colYellow, d.colBlue);
      break;
    default:
      break;
  }
}

void SetTextScreen(ProgramContext& ctx, int mode) {
  auto& console = Console(ctx);
  // A mode outside 0 to 3 keeps the current one but still resets colours and cursor.
  if (mode >= 0 && mode <= 3) console.TextMode(mode);
  const int driver = ctx.display.graphDriver;
  if (driver != platform::graphics_driver::kCga && driver != platform::graphics_driver::kMcga) {
    console.SetRetraceWait(false);
  }
  // Must follow TextMode, which sets the window back to the full screen, and precede NormalColors,
  // because the emulation changes the colours.
  if (MonochromeAdapter(ctx) && (mode == 0 || mode == 1)) EmulateFortyColumns(ctx);
  NormalColors(ctx);
  ShowCursor(ctx, 0);
}

void SaveTextScreen(ProgramContext& ctx, std::uint8_t slot) {
  if (slot >= ctx.screenStore.size()) return;
  const auto video = Console(ctx).VideoMemory(VideoSegment(ctx));
  auto& image = ctx.screenStore[slot];
  // Only the screen memory is kept, not the cursor position or the current colours.
  std::copy_n(video.begin(), std::min(video.size(), image.size()), image.begin());
}

void RestoreTextScreen(ProgramContext& ctx, std::uint8_t slot) {
  // The mode has to be set before the copy, as setting it clears the screen; this happens even
  // when the slot does not exist.
  SetTextScreen(ctx, 1);
  if (slot >= ctx.screenStore.size()) return;
  const auto video = Console(ctx).VideoMemory(VideoSegment(ctx));
  const auto& image = ctx.screenStore[slot];
  std::copy_n(image.begin(), std::min(video.size(), image.size()), video.begin());
}

void WriteSpaces(ProgramContext& ctx, int count) {
  WriteRepeated(ctx, count, ' ');
}

void WriteRepeated(ProgramContext& ctx, int count, char ch) {
  // Callers may pass the plain difference of two columns; without this test a negative count would
  // become a huge size.
  if (count <= 0) return;
  Console(ctx).Write(std::string(static_cast<std::size_t>(count), ch));
}

std::string Blanks(std::uint8_t count) {
  return std::string(std::min<std::size_t>(count, kBlanksLimit), ' ');
}

std::string Repeated(char ch, std::uint8_t count) {
  return std::string(count, ch);
}

void DrawFrame(ProgramContext& ctx, int kind, std::uint8_t x1, std::uint8_t x2, std::uint8_t y1,
               std::uint8_t y2) {
  auto& console = Console(ctx);
  if (kind == 1) {
    if (y1 > y2 || x1 > x2) return;
    SetColorPair(ctx, 1);
    console.GotoXY(x1, y1);
    WriteSpaces(ctx, x2 - x1 + 1);
    // In each row the right cell comes first, so after the last row the cursor stands just right
    // of x1. The blanks written after the loop then fill the bottom edge up to x2: 38 of them for
    // columns 1 to 40.
    for (int y = y1; y <= y2; ++y) {
      console.GotoXY(x2, y);
      console.Write(' ');
      console.GotoXY(x1, y);
      console.Write(' ');
    }
    WriteSpaces(ctx, x2 - x1 - 1);
    NormalColors(ctx);
  } else if (kind == 2) {
    constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8',
                   kBottomRight = '\xBC', kHorizontal = '\xCD', kVertical = '\xBA';
    console.GotoXY(x1, y1);
    console.Write(kTopLeft);
    WriteRepeated(ctx, x2 - x1 - 1, kHorizontal);
    console.GotoXY(x2, y1);
    console.Write(kTopRight);
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
      console.GotoXY(x1, y);
      console.Write(kVertical);
    }
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
      console.GotoXY(x2, y);
      console.Write(kVertical);
    }
    console.GotoXY(x1, y2);
    console.Write(kBottomLeft);
    WriteRepeated(ctx, x2 - x1 - 1, kHorizontal);
    console.GotoXY(x2, y2);
    console.Write(kBottomRight);
  }
}

void WriteText(ProgramContext& ctx, std::string_view utf8) {
  // The conversion makes an umlaut one byte and so one cell, which keeps the fixed columns right.
  Console(ctx).Write(platform::Cp437(utf8));
}

void WriteAt(ProgramContext& ctx, int column, int row, std::string_view utf8) {
  Console(ctx).GotoXY(column, row);
  WriteText(ctx, utf8);
}

}  // namespace ui
