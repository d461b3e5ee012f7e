// Characters of code page 437 that console fonts list under the glyph of a look-alike: the
// double frame lines under the single ones, the triangles under the arrows. A PC font draws
// each pair apart.
#pragma once

#include <array>
#include <utility>

namespace kvtest {

inline constexpr std::array<std::pair<int, int>, 12> kLookAlikes = {{
    {0xBA, 0xB3},  // double and single vertical line
    {0xCD, 0xC4},  // double and single horizontal line
    {0xC9, 0xDA},  // top left corners
    {0xBB, 0xBF},  // top right corners
    {0xC8, 0xC0},  // bottom left corners
    {0xBC, 0xD9},  // bottom right corners
    {0xCE, 0xC5},  // crosses
    {0xB9, 0xB4},  // double and single right tee
    {0xD1, 0xC2},  // down tee, double across
    {0xB5, 0xB4},  // right tee, double across
    {0x1E, 0x18},  // triangle and arrow up
    {0x1F, 0x19},  // triangle and arrow down
}};

}  // namespace kvtest
