/*
 * Reduces 24-bit colours to what a terminal of a given depth can show. MapColors chooses the way
 * by depth: direct colours pass through, 256 and 16 colours take the entry with the smallest RGB
 * distance, 8 colours split a bright foreground into a base colour and bold, and without colours
 * only brightness counts. Nothing here keeps state between calls.
 */
#include "platform/terminal/terminal_colors.h"

#include <limits>

namespace platform::terminal {
namespace {

// The ANSI colours as a VGA shows them, in ANSI order.
constexpr std::array<std::uint32_t, 16> kAnsiPalette = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Red(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(std::uint32_t rgb) {
  return static_cast<int>(rgb & 0xFF);
}

// The square root is left out, as it would not change which colour is nearest. The largest result,
// 3 * 255 * 255 = 195075, fits an int.
int Distance(std::uint32_t a, std::uint32_t b) {
  const int dr = Red(a) - Red(b);
  const int dg = Green(a) - Green(b);
  const int db = Blue(a) - Blue(b);
  return dr * dr + dg * dg + db * db;
}

// The weights add up to 1000, so the result stays in 0..255: 0xFFFF55 gives 235.
int Luminance(std::uint32_t rgb) {
  return (Red(rgb) * 299 + Green(rgb) * 587 + Blue(rgb) * 114) / 1000;
}

std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

}  // namespace

ColorDepth DepthFromColorCount(bool hasColors, int colors) {
  // Counts between two steps fall to the lower depth: 88 colours give k16, and fewer than 8 count
  // as none.
  if (!hasColors || colors < 8) return ColorDepth::kNone;
  if (colors >= 0x1000000) return ColorDepth::kDirect;
  if (colors >= 256) return ColorDepth::k256;
  if (colors >= 16) return ColorDepth::k16;
  return ColorDepth::k8;
}

int NearestXterm256(std::uint32_t rgb) {
  int best = 16;
  int bestDistance = std::numeric_limits<int>::max();
  const auto consider = [&](int index, std::uint32_t colour) {
    const int d = Distance(rgb, colour);
    // Strictly less, so the entry considered first wins a tie: 0x040404 is as far from black as
    // from grey 8 and stays at 16.
    if (d < bestDistance) {
      bestDistance = d;
      best = index;
    }
  };
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        consider(16 + 36 * r + 6 * g + b, Rgb(kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]));
      }
    }
  }
  // The ramp fills the gaps between the cube's greys: for 0xAAAAAA level 168 (index 248) is 2 away
  // per channel, the cube's 175 is 5 away.
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    consider(232 + i, Rgb(level, level, level));
  }
  return best;
}

int NearestAnsi(std::uint32_t rgb, int n) {
  int best = 0;
  for (int i = 1; i < n; ++i) {
    if (Distance(rgb, kAnsiPalette[i]) < Distance(rgb, kAnsiPalette[best])) best = i;
  }
  return best;
}

TerminalColors MapColors(std::uint32_t foreground, std::uint32_t background, ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kDirect:
      return {static_cast<int>(foreground), static_cast<int>(background)};
    case ColorDepth::k256:
      return {NearestXterm256(foreground), NearestXterm256(background)};
    case ColorDepth::k16:
      return {NearestAnsi(foreground, 16), NearestAnsi(background, 16)};
    case ColorDepth::k8: {
      const int fg = NearestAnsi(foreground, 16);
      // Foreground 0x5555FF is entry 12 and becomes 4 with bold. Bold cannot brighten a
      // background, so that is searched among the first eight only.
      return {fg % 8, NearestAnsi(background, 8), fg >= 8};
    }
    case ColorDepth::kNone:
      break;
  }
  const bool reverse = Luminance(background) > Luminance(foreground);
  // The lighter of the two colours decides on bold, reversed or not: light grey (170) stays plain,
  // white (255) becomes bold.
  const int text = Luminance(reverse ? background : foreground);
  return {-1, -1, text > 200, reverse};
}

}  // namespace platform::terminal
