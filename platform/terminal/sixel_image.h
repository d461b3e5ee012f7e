// The graphics page as a sixel picture: the terminal paints it at the cursor, one pixel per
// sixel pixel (aspect 1:1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"

namespace platform::terminal {

// A picture of palette indices that owns its pixels.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
  std::array<std::uint32_t, 16> palette{};
  GraphicsView View() const { return {width, height, pixels, palette, {}}; }
};

// The page scaled to width x height (see PageSampler).
IndexedImage ScalePage(const GraphicsView& view, int width, int height);

// DCS q with the raster attributes, the colour registers of the palette entries that the
// picture uses (#n;2;r;g;b in percent), then bands of six rows: per colour of the band its
// sixels (runs of four or more as !count), colours of one band separated by $, bands by -.
std::string EncodeSixel(const GraphicsView& view);

}  // namespace platform::terminal
