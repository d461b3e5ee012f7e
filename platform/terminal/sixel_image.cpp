/*
 * Turns a page of palette indices into a sixel string, and resamples a page to a given size.
 * EncodeSixel first defines the colours in use, then walks down the page in bands of six rows,
 * drawing each colour of a band as its own pass over the same rows. ScalePage works apart from it:
 * it fills an image through PageSampler, whose View can then be encoded.
 */
#include "platform/terminal/sixel_image.h"

#include <algorithm>

#include "platform/terminal/page_sampler.h"

namespace platform::terminal {
namespace {

constexpr int kBandRows = 6;
constexpr char kSixelBase = 0x3F;  // the sixel with no pixel set
constexpr int kShortestRun = 4;    // shorter runs are cheaper written out

// Rounds to the nearest percent: 0xAA gives (17000 + 127) / 255 = 67.
int Percent(std::uint32_t rgb, int shift) {
  return (static_cast<int>((rgb >> shift) & 0xFF) * 100 + 127) / 255;
}

// Has no bounds check: EncodeSixel makes sure that the pixels cover the whole page before it calls
// anything that reads through here.
int IndexAt(const GraphicsView& view, int x, int y) {
  return view.pixels[static_cast<std::size_t>(y) * view.width + x] & 0x0F;
}

// A run of three takes three bytes in either form, so the repeat form first saves a byte at four.
void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRun) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The sixels of one colour in the band that starts at row top, up to its last pixel.
void AppendBandColor(std::string& out, const GraphicsView& view, int top, int color) {
  // A height of 200 leaves two rows for the band at 198; the bits of the absent rows stay clear.
  const int rows = std::min(kBandRows, view.height - top);
  std::vector<char> sixels(static_cast<std::size_t>(view.width), kSixelBase);
  int end = 0;
  for (int x = 0; x < view.width; ++x) {
    int bits = 0;
    for (int r = 0; r < rows; ++r) {
      // The top row is the lowest bit: rows 0 and 2 give 5, sent as 0x3F + 5 = 'D'.
      if (IndexAt(view, x, top + r) == color) bits |= 1 << r;
    }
    sixels[static_cast<std::size_t>(x)] = static_cast<char>(kSixelBase + bits);
    // Blank sixels after the last set one are dropped, but those before it must be sent, since
    // they move the drawing position to the right.
    if (bits != 0) end = x + 1;
  }
  out += '#' + std::to_string(color);
  for (int x = 0; x < end;) {
    int next = x + 1;
    while (next < end &&
           sixels[static_cast<std::size_t>(next)] == sixels[static_cast<std::size_t>(x)])
      ++next;
    AppendRun(out, sixels[static_cast<std::size_t>(x)], next - x);
    x = next;
  }
}

std::array<bool, 16> ColorsIn(const GraphicsView& view, int top, int rows) {
  std::array<bool, 16> used{};
  for (int y = top; y < top + rows && y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) used[static_cast<std::size_t>(IndexAt(view, x, y))] = true;
  }
  return used;
}

}  // namespace

IndexedImage ScalePage(const GraphicsView& view, int width, int height) {
  IndexedImage image;
  image.palette = view.palette;
  // The image keeps size 0 here, which EncodeSixel turns into an empty picture.
  if (view.width <= 0 || view.height <= 0 || width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  const PageSampler sampler(view, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(sampler.IndexAt(x, y));
    }
  }
  return image;
}

std::string EncodeSixel(const GraphicsView& view) {
  const bool complete = view.width > 0 && view.height > 0 &&
                        view.pixels.size() >= static_cast<std::size_t>(view.width) * view.height;
  // A page with too few pixels is announced as 0 by 0 and closed at once, so nothing is read past
  // its end.
  const int width = complete ? view.width : 0;
  const int height = complete ? view.height : 0;
  std::string out = "\x1BP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  if (!complete) return out + "\x1B\\";
  const std::array<bool, 16> used = ColorsIn(view, 0, height);
  for (int c = 0; c < 16; ++c) {
    if (!used[static_cast<std::size_t>(c)]) continue;
    const std::uint32_t rgb = view.palette[static_cast<std::size_t>(c)];
    out += '#' + std::to_string(c) + ";2;" + std::to_string(Percent(rgb, 16)) + ';' +
           std::to_string(Percent(rgb, 8)) + ';' + std::to_string(Percent(rgb, 0));
  }
  for (int top = 0; top < height; top += kBandRows) {
    if (top > 0) out += '-';
    const std::array<bool, 16> inBand = ColorsIn(view, top, kBandRows);
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[static_cast<std::size_t>(c)]) continue;
      // Goes back to the left edge of the same band; without it the next colour would be drawn to
      // the right of the last one instead of over it.
      if (!first) out += '$';
      AppendBandColor(out, view, top, c);
      first = false;
    }
  }
  return out + "\x1B\\";
}

}  // namespace platform::terminal
