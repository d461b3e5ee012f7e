/*
 * Precomputes, for each axis, which source pixel an output pixel starts on and how much of the
 * next one it takes in, then draws by blending with those weights. The constructor fills both
 * tables through Taps; Draw uses Span to turn a changed source area into the output pixels that
 * depend on it, and mixes first across, then down. ChangedArea finds such an area by comparing two
 * pictures.
 */
#include "platform/window/picture_scaler.h"

#include <algorithm>

namespace platform::window {
namespace {

constexpr int kWhole = 256;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weightOfB) {
  if (weightOfB == 0 || a == b) return a;
  std::uint32_t mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto ca = static_cast<int>((a >> shift) & 0xFF);
    const auto cb = static_cast<int>((b >> shift) & 0xFF);
    // The two weights add up to 256, so a channel stays within 0 to 255 and cannot spill into its
    // neighbour: 0 and 255 at weight 128 give 127.
    mixed |= static_cast<std::uint32_t>((ca * (kWhole - weightOfB) + cb * weightOfB) >> 8) << shift;
  }
  return mixed;
}

}  // namespace

PictureScaler::PictureScaler(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      columns_(Taps(sourceWidth, width)),
      rows_(Taps(sourceHeight, height)) {}

// Output pixel i covers the source interval [i * S / N, (i + 1) * S / N), here counted in
// N-ths of a source pixel.
std::vector<PictureScaler::Tap> PictureScaler::Taps(int sourceLength, int length) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(length, 0)));
  if (sourceLength <= 0) return taps;
  const std::int64_t n = length;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t from = i * sourceLength;
    const std::int64_t to = from + sourceLength;
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = static_cast<int>(from / n);
    const std::int64_t border = (tap.first + 1) * n;
    // With two source pixels over three output pixels, output 1 covers 2 to 4 and the border lies
    // at 3, so half of it, weight 128, comes from source pixel 1; outputs 0 and 2 cross no border
    // and keep weight 0.
    if (to > border && tap.first + 1 < sourceLength) {
      tap.weight = static_cast<int>((to - border) * kWhole / (to - from));
    }
  }
  return taps;
}

void PictureScaler::Span(const std::vector<Tap>& taps, int from, int to, int& begin, int& end) {
  // These values form an empty range, begin not below end, which is what remains when no output
  // pixel shows the source pixels.
  begin = static_cast<int>(taps.size());
  end = 0;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Tap& tap = taps[static_cast<std::size_t>(i)];
    // A mixed pixel also depends on the source pixel after its first, so a change there must
    // redraw it too.
    const bool shows = (tap.first >= from && tap.first < to) ||
                       (tap.weight > 0 && tap.first + 1 >= from && tap.first + 1 < to);
    if (!shows) continue;
    begin = std::min(begin, i);
    end = i + 1;
  }
}

PictureRect PictureScaler::Draw(const RgbImage& source, PictureRect area, std::uint32_t* out,
                                int pitch) const {
  if (source.width != sourceWidth_ || source.height != sourceHeight_) return {};
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, sourceWidth_);
  const int bottom = std::min(area.y + area.height, sourceHeight_);
  if (left >= right || top >= bottom) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Span(columns_, left, right, x0, x1);
  Span(rows_, top, bottom, y0, y1);
  if (x0 >= x1 || y0 >= y1) return {};
  for (int y = y0; y < y1; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const int below = std::min(row.first + 1, sourceHeight_ - 1);
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = x0; x < x1; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      // The colour at next is read even when its weight is 0, so the index must stay inside the
      // picture for the last column.
      const int next = std::min(column.first + 1, sourceWidth_ - 1);
      const std::uint32_t upper =
          Mix(source.At(column.first, row.first), source.At(next, row.first), column.weight);
      const std::uint32_t lower = row.weight == 0 ? upper
                                                  : Mix(source.At(column.first, below),
                                                        source.At(next, below), column.weight);
      line[x] = Mix(upper, lower, row.weight);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

PictureRect ChangedArea(const RgbImage& before, const RgbImage& after) {
  if (before.width != after.width || before.height != after.height) {
    return {0, 0, after.width, after.height};
  }
  int left = after.width, right = -1, top = after.height, bottom = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width);
    const auto first = after.pixels.begin() + static_cast<std::ptrdiff_t>(row);
    const auto last = first + after.width;
    const auto old = before.pixels.begin() + static_cast<std::ptrdiff_t>(row);
    const auto differs = std::mismatch(first, last, old);
    if (differs.first == last) continue;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, static_cast<int>(differs.first - first));
    // The mismatch above proves that this row holds a differing pixel, so the scan from the right
    // stops there at the latest and needs no bounds check.
    int x = after.width - 1;
    while (after.pixels[row + static_cast<std::size_t>(x)] ==
           before.pixels[row + static_cast<std::size_t>(x)]) {
      --x;
    }
    right = std::max(right, x);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform::window
