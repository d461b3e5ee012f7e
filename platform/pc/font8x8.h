// The 8 x 8 font of the graphics screen, one glyph per code page 437 character. The table is
// made at build time from the PC console fonts of Debian's console-setup-linux package.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using Glyph8x8 = std::array<std::uint8_t, 8>;  // rows from the top, high bit leftmost

extern const std::array<Glyph8x8, 256> kFont8x8;  // indexed by the code page 437 byte

}  // namespace platform
