/*
 * Scales a sixteen-colour page by letting the pixels of each target area vote. The constructor
 * counts every colour over the whole page once, so that IndexAt can weigh a colour's share of one
 * area against its total without reading the page again.
 */
#include "platform/terminal/page_sampler.h"

#include <algorithm>

namespace platform::terminal {

PageSampler::PageSampler(const GraphicsView& view, int targetWidth, int targetHeight)
    : view_(view), targetWidth_(targetWidth), targetHeight_(targetHeight) {
  for (std::uint8_t p : view.pixels) ++pageCounts_[p & 0x0F];
}

int PageSampler::IndexAt(int x, int y) const {
  std::array<std::int64_t, 16> counts{};
  // Shrinking 640 columns to 160 maps x = 3 to source columns 12 to 15. When enlarging, the range
  // could come out empty, so it is widened to one pixel.
  const int x0 = x * view_.width / targetWidth_;
  const int x1 = std::max(x0 + 1, (x + 1) * view_.width / targetWidth_);
  const int y0 = y * view_.height / targetHeight_;
  const int y1 = std::max(y0 + 1, (y + 1) * view_.height / targetHeight_);
  for (int sy = y0; sy < y1 && sy < view_.height; ++sy) {
    for (int sx = x0; sx < x1 && sx < view_.width; ++sx) {
      const std::size_t at = static_cast<std::size_t>(sy) * view_.width + sx;
      if (at < view_.pixels.size()) ++counts[view_.pixels[at] & 0x0F];
    }
  }
  // counts[c] / pageCounts_[c] compared by cross-multiplication.
  int best = -1;
  for (int c = 0; c < 16; ++c) {
    if (counts[c] == 0) continue;
    // A line with 3 of its 100 pixels here beats a background with 13 of 10000, as 3 * 10000 > 13
    // * 100. On a tie the lower index stays.
    if (best < 0 || counts[c] * pageCounts_[best] > counts[best] * pageCounts_[c]) best = c;
  }
  return best < 0 ? 0 : best;
}

}  // namespace platform::terminal
