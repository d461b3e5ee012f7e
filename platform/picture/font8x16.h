// The 8 x 16 font of the window's text screen, the VGA's text font, one glyph per code page 437
// character. The table is made at build time from the PC console fonts of Debian's
// console-setup-linux package.
#pragma once

#include <array>
#include <cstdint>

namespace platform::window {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using Glyph8x16 = std::array<std::uint8_t, kGlyphHeight>;  // rows from the top, high bit leftmost

extern const std::array<Glyph8x16, 256> kFont8x16;  // indexed by the code page 437 byte

}  // namespace platform::window
