/*
 * Turns a view of the text or graphics screen into RGB pixels and works out where the picture and
 * a label go in an output. DrawTextScreen sizes the image, draws the cells row by row from the
 * font with the look LookOfCell gives them, and lays the cursor over them last. The blink phase
 * comes in as an argument, so the same view and phase give the same picture. Each drawing function
 * resizes the caller's image and overwrites its old contents. The placement functions work in
 * whole pixels and return an empty rectangle where nothing fits.
 */
#include "platform/picture/screen_picture.h"

#include <algorithm>

#include "common/cp437.h"
#include "platform/pc/pc.h"
#include "platform/picture/font8x16.h"

namespace platform::window {
namespace {

// The underline of the monochrome adapter, two lines above the bottom of the cell.
constexpr int kUnderlineRow = kGlyphHeight - 2;

// The index is not checked, so it must lie within the text palette.
std::uint32_t Rgb(int colour) {
  return kTextPalette[static_cast<std::size_t>(colour)];
}

struct CursorLines {
  int first = 0;
  int last = -1;  // none when last < first
};

// The cursor's scan lines in the 16-line cell. A shape that lies within the first 8 lines was
// set for the CGA's 8-line cell and is doubled; a start below the end hides the cursor.
CursorLines CursorLinesOf(const TextScreenView& view) {
  if (!view.cursorVisible || view.cursorStart < 0 || view.cursorStart > view.cursorEnd) return {};
  // The end line gets one more so that both halves of the doubled line are covered: 6 to 7 becomes
  // 12 to 15.
  if (view.cursorEnd < kGlyphHeight / 2) return {view.cursorStart * 2, view.cursorEnd * 2 + 1};
  return {view.cursorStart, std::min(view.cursorEnd, kGlyphHeight - 1)};
}

bool CursorOnScreen(const TextScreenView& view) {
  return view.cursorColumn >= 0 && view.cursorColumn < view.columns && view.cursorRow >= 0 &&
         view.cursorRow < kTextRows;
}

// Writes without bounds checks: the image must already be sized for the cell's row and column.
void DrawCell(RgbImage& image, int column, int row, std::uint8_t character, const CellLook& look) {
  const Glyph8x16& glyph = kFont8x16[character];
  const std::uint32_t foreground = Rgb(look.foreground);
  const std::uint32_t background = Rgb(look.background);
  for (int line = 0; line < kGlyphHeight; ++line) {
    // A glyph hidden by blinking becomes empty bits, so only background is drawn. The underline is
    // applied afterwards and therefore does not depend on glyphShown.
    std::uint8_t bits = look.glyphShown ? glyph[static_cast<std::size_t>(line)] : 0;
    if (look.underline && line == kUnderlineRow) bits = 0xFF;
    std::uint32_t* out = &image.pixels[static_cast<std::size_t>(row * kGlyphHeight + line) *
                                           static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(column * kGlyphWidth)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      // The high bit is the leftmost pixel: bits 0xC0 colour the first two pixels of the line.
      out[x] = (bits & (0x80 >> x)) != 0 ? foreground : background;
    }
  }
}

void DrawCursor(const TextScreenView& view, RgbImage& image) {
  const CursorLines lines = CursorLinesOf(view);
  if (lines.last < lines.first || !CursorOnScreen(view)) return;
  const std::size_t cell =
      (static_cast<std::size_t>(view.cursorRow) * static_cast<std::size_t>(view.columns) +
       static_cast<std::size_t>(view.cursorColumn)) *
      2;
  if (cell + 1 >= view.cells.size()) return;
  // Asks for the look with blinking text shown, so the cursor's colour stays the same whichever
  // phase the cell beneath is in.
  const std::uint32_t color =
      Rgb(LookOfCell(view.cells[cell + 1], view.monochrome, true).foreground);
  for (int line = lines.first; line <= lines.last; ++line) {
    const std::size_t y = static_cast<std::size_t>(view.cursorRow * kGlyphHeight + line);
    const auto first = image.pixels.begin() +
                       static_cast<long>(y * static_cast<std::size_t>(image.width) +
                                         static_cast<std::size_t>(view.cursorColumn * kGlyphWidth));
    std::fill(first, first + kGlyphWidth, color);
  }
}

void Resize(RgbImage& image, int width, int height) {
  image.width = width;
  image.height = height;
  // Clears to black as well as sizing, which is what remains wherever a view has too little data.
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

}  // namespace

BlinkPhase BlinkPhaseAt(std::int64_t ms) {
  return {TextBlinkOn(ms), CursorBlinkOn(ms)};
}

bool TextScreenBlinks(const TextScreenView& view) {
  // The cursor counts only if DrawCursor would find lines to draw at a position on the screen.
  if (CursorOnScreen(view) && CursorLinesOf(view).last >= CursorLinesOf(view).first) return true;
  return ScreenHasBlinkingCells(view);
}

void DrawTextScreen(const TextScreenView& view, BlinkPhase phase, RgbImage& image) {
  Resize(image, view.columns * kGlyphWidth, kTextRows * kGlyphHeight);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const std::size_t cell =
          (static_cast<std::size_t>(row) * static_cast<std::size_t>(view.columns) +
           static_cast<std::size_t>(column)) *
          2;
      // With too few cells the rest of the picture stays black, and the cursor is left out too.
      if (cell + 1 >= view.cells.size()) return;
      DrawCell(image, column, row, view.cells[cell],
               LookOfCell(view.cells[cell + 1], view.monochrome, phase.textShown));
    }
  }
  if (phase.cursorShown) DrawCursor(view, image);
}

void DrawGraphicsScreen(const GraphicsView& view, RgbImage& image) {
  Resize(image, view.width, view.height);
  const std::size_t count = std::min(image.pixels.size(), view.pixels.size());
  // The mask keeps the index within sixteen colours; pixels beyond the shorter of the two buffers
  // are not touched.
  for (std::size_t i = 0; i < count; ++i) image.pixels[i] = view.palette[view.pixels[i] & 0x0F];
}

PictureRect FitScreen(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  PictureRect rect;
  // Compares the shapes by cross-multiplying, without rounding. For 1920 x 1080, 5760 >= 4320, so
  // the height decides: 1440 x 1080 at x = 240. A 600 x 800 output is limited by its width and
  // gives 600 x 450 at y = 175.
  if (static_cast<long>(outputWidth) * 3 >= static_cast<long>(outputHeight) * 4) {
    rect.height = outputHeight;
    rect.width = outputHeight * 4 / 3;
  } else {
    rect.width = outputWidth;
    rect.height = outputWidth * 3 / 4;
  }
  rect.x = (outputWidth - rect.width) / 2;
  rect.y = (outputHeight - rect.height) / 2;
  return rect;
}

void DrawLabel(std::u32string_view text, std::uint32_t colour, RgbImage& image) {
  image.width = static_cast<int>(text.size()) * kGlyphWidth;
  image.height = kGlyphHeight;
  // Fills with black first, so the loops below set only the lit pixels. An empty text gives an
  // image of width 0.
  image.pixels.assign(static_cast<std::size_t>(image.width) * kGlyphHeight, Rgb(0));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph8x16& glyph = kFont8x16[Cp437FromCodePoint(text[i])];
    for (int line = 0; line < kGlyphHeight; ++line) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
      for (int x = 0; x < kGlyphWidth; ++x) {
        if ((bits & (0x80 >> x)) == 0) continue;
        image.pixels[static_cast<std::size_t>(line) * static_cast<std::size_t>(image.width) +
                     i * kGlyphWidth + static_cast<std::size_t>(x)] = colour;
      }
    }
  }
}

PictureRect PlaceLabel(int outputWidth, int outputHeight, const PictureRect& screen, int width,
                       int height) {
  constexpr int kGap = kGlyphWidth;  // between the screen and a label beside it
  const int belowTop = screen.y + screen.height;
  const int rightLeft = screen.x + screen.width;
  if (width <= 0 || height <= 0) return {};
  // The bar below is preferred, with the label centred in its height. Under a screen of 800 x 600
  // in an output 700 high, a label 16 high goes to y = 600 + 42 = 642.
  if (outputHeight - belowTop >= height && screen.x + width <= outputWidth) {
    return {screen.x, belowTop + (outputHeight - belowTop - height) / 2, width, height};
  }
  // Beside the screen the label's bottom lines up with the screen's. With the 1440 x 1080 screen
  // at x = 240, an 80 x 16 label goes to x = 1688, y = 1064.
  if (outputWidth - rightLeft >= kGap + width && belowTop >= height) {
    return {rightLeft + kGap, belowTop - height, width, height};
  }
  return {};
}

PictureRect FitScreenWhole(int outputWidth, int outputHeight) {
  constexpr int kUnitWidth = 640;
  constexpr int kUnitHeight = 480;
  // The smaller quotient wins so that both directions fit: 1920 x 1080 gives min(3, 2) = 2, a
  // picture of 1280 x 960 at (320, 60).
  const int times = std::min(outputWidth / kUnitWidth, outputHeight / kUnitHeight);
  if (times < 1) return FitScreen(outputWidth, outputHeight);
  PictureRect rect{0, 0, kUnitWidth * times, kUnitHeight * times};
  rect.x = (outputWidth - rect.width) / 2;
  rect.y = (outputHeight - rect.height) / 2;
  return rect;
}

}  // namespace platform::window
