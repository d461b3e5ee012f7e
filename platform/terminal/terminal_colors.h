// The PC's colours on terminals of every colour depth. Cells carry 0xRRGGBB; only at the edge
// are they turned into what the terminal can show. With 256 colours the fixed colour cube and
// grey ramp are used, not the first 16 entries that the user's theme may have changed, so that
// light grey stays light grey.
#pragma once

#include <array>
#include <cstdint>

namespace platform::terminal {

enum class ColorDepth {
  kNone,    // attributes only
  k8,       // the 8 ANSI colours, bold for the bright ones
  k16,      // the 16 ANSI colours
  k256,     // xterm's 256 colours
  kDirect,  // 24-bit colour numbers 0xRRGGBB
};

// Colour depth from the counts that the terminal description gives.
ColorDepth DepthFromColorCount(bool hasColors, int colors);

// What to set on the terminal for one cell's foreground and background.
struct TerminalColors {
  int foreground = -1;  // colour numbers of the depth; -1 with kNone
  int background = -1;
  bool bold = false;     // bright foreground on 8 colours, or light text on a monochrome terminal
  bool reverse = false;  // a light background on a terminal without colours
  bool operator==(const TerminalColors&) const = default;
};

TerminalColors MapColors(std::uint32_t foreground, std::uint32_t background, ColorDepth depth);

// The nearest entry of xterm's colour cube and grey ramp (16..255).
int NearestXterm256(std::uint32_t rgb);

// The nearest of the first n ANSI colours (8 or 16), in ANSI order (black, red, green, yellow,
// blue, magenta, cyan, white, then the bright ones).
int NearestAnsi(std::uint32_t rgb, int n);

}  // namespace platform::terminal
