// The graphics page scaled to another size, pixel by pixel. Scaling down keeps thin lines and
// text: each pixel takes the colour that is most over-represented in its area compared with the
// whole page. Scaling up repeats pixels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/front_end.h"

namespace platform::terminal {

class PageSampler {
 public:
  // The view must outlive the sampler.
  PageSampler(const GraphicsView& view, int targetWidth, int targetHeight);

  // The palette index of the target pixel (x, y).
  int IndexAt(int x, int y) const;
  std::uint32_t ColorAt(int x, int y) const { return view_.palette[IndexAt(x, y)]; }

 private:
  const GraphicsView& view_;
  int targetWidth_;
  int targetHeight_;
  std::array<std::int64_t, 16> pageCounts_{};
};

}  // namespace platform::terminal
