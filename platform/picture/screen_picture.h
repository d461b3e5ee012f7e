// The picture a PC monitor shows of the emulated screen, as RGB pixels: the text screen in the
// VGA's 8 x 16 font with the 16 text colours, blinking cells and the cursor, or the visible
// graphics page in its palette. Drawing is pure; the window only scales the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc/cell_look.h"
#include "platform/pc/front_end.h"

namespace platform::window {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const RgbImage&) const = default;
};

// Which blinking parts of the screen are lit at a moment.
struct BlinkPhase {
  bool textShown = true;
  bool cursorShown = true;
};

BlinkPhase BlinkPhaseAt(std::int64_t ms);

// Whether the text screen changes with the blink phase: a blinking cell or a visible cursor.
bool TextScreenBlinks(const TextScreenView& view);

// The text screen, kGlyphWidth x kGlyphHeight pixels per cell: 640 x 400 for 80 columns,
// 320 x 400 for 40 (the monitor shows either at 4:3).
void DrawTextScreen(const TextScreenView& view, BlinkPhase phase, RgbImage& image);

// The graphics page, one image pixel per screen pixel.
void DrawGraphicsScreen(const GraphicsView& view, RgbImage& image);

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Where the screen appears in an output of the given size: the largest 4:3 area, centred.
PictureRect FitScreen(int outputWidth, int outputHeight);

// A short line of text in the 8 x 16 font, in colour on black, for the bars beside the screen
// (the speaker's indicator). Characters that code page 437 lacks are drawn as '?'.
void DrawLabel(std::u32string_view text, std::uint32_t colour, RgbImage& image);

// Where a label of width x height goes in an output whose screen stands at screen, never over
// it: in the bar below the screen, from its left edge, or right of the screen's bottom; empty
// where the bars are too small.
PictureRect PlaceLabel(int outputWidth, int outputHeight, const PictureRect& screen, int width,
                       int height);

// The same for the full screen: the largest whole multiple of the VGA's 640 x 480 that fits, so
// that the 640 pixels of a row are enlarged evenly; FitScreen where not even 640 x 480 fits.
PictureRect FitScreenWhole(int outputWidth, int outputHeight);

}  // namespace platform::window
