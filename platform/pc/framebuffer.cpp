/*
 * Draws into an image of colour indices and keeps a list of the characters drawn beside it. Lines
 * and glyphs reach the image through Plot, which drops pixels outside it; bars clamp their corners
 * first and write pixels directly. Lines and bars leave the list alone even when they cover text,
 * so a reader has to compare it with the pixels. Only Clear empties both together.
 */
#include "platform/pc/framebuffer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pc/graphics_text.h"

namespace platform {
namespace {

// Round half up of numerator / (2 * denominator) for the line's minor axis; the product of two
// 33-bit distances needs more than 64 bits.
std::int64_t MinorOffset(std::int64_t step, std::int64_t minorDistance, std::int64_t steps) {
  // steps must not be 0. Halves round away from the line's start: from (0, 0) to (2, 1), step 1
  // gives (2 * 1 * 1 + 2) / 4 = 1, so the pixel is (1, 1).
  const __int128 numerator = static_cast<__int128>(2) * step * minorDistance + steps;
  return static_cast<std::int64_t>(numerator / (static_cast<__int128>(2) * steps));
}

// The steps i in [0, steps] for which start + direction * i lies in [0, size - 1]; empty when
// first > last.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

StepRange VisibleSteps(std::int64_t start, int direction, std::int64_t steps, int size) {
  std::int64_t first = 0;
  std::int64_t last = steps;
  // A start of -5 with direction 1, 20 steps and size 10 gives steps 5 to 14, which are
  // coordinates 0 to 9.
  if (direction > 0) {
    first = std::max<std::int64_t>(first, -start);
    last = std::min<std::int64_t>(last, size - 1 - start);
  } else {
    first = std::max<std::int64_t>(first, start - (size - 1));
    last = std::min<std::int64_t>(last, start);
  }
  return {first, last};
}

}  // namespace

Framebuffer::Framebuffer(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

bool Framebuffer::Inside(std::int64_t x, std::int64_t y) const {
  return x >= 0 && y >= 0 && x < width_ && y < height_;
}

std::uint8_t Framebuffer::At(std::int64_t x, std::int64_t y) const {
  // Without this check, x = -1 would read the last pixel of the row above.
  if (!Inside(x, y)) return 0;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Framebuffer::Plot(std::int64_t x, std::int64_t y, std::uint8_t color) {
  if (Inside(x, y)) pixels_[static_cast<std::size_t>(y * width_ + x)] = color;
}

void Framebuffer::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  characters_.clear();
}

void Framebuffer::DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                           std::uint8_t color) {
  const std::int64_t dx = std::llabs(x2 - x1);
  const std::int64_t dy = std::llabs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t steps = xMajor ? dx : dy;
  // A single point has no longer axis, and MinorOffset would divide by 0.
  if (steps == 0) {
    Plot(x1, y1, color);
    return;
  }
  // Only the steps whose major coordinate lies on the image are walked.
  const StepRange range =
      xMajor ? VisibleSteps(x1, sx, steps, width_) : VisibleSteps(y1, sy, steps, height_);
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    if (xMajor) {
      Plot(x1 + sx * i, y1 + sy * MinorOffset(i, dy, steps), color);
    } else {
      Plot(x1 + sx * MinorOffset(i, dx, steps), y1 + sy * i, color);
    }
  }
}

void Framebuffer::FillBar(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                          const FillPattern& pattern, std::uint8_t color) {
  // Clamping keeps the direct writes below in range and x % 8 and y % 8 non-negative. A bar wholly
  // outside ends with left > right or top > bottom, so nothing is drawn.
  const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2), 0);
  const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2), width_ - 1);
  const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), height_ - 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::uint8_t row = pattern[static_cast<std::size_t>(y % 8)];
    for (std::int64_t x = left; x <= right; ++x) {
      const bool set = ((row >> (7 - x % 8)) & 1) != 0;
      pixels_[static_cast<std::size_t>(y * width_ + x)] = set ? color : 0;
    }
  }
}

void Framebuffer::DrawCharacter(std::int64_t x, std::int64_t y, std::uint8_t character,
                                std::uint8_t color) {
  bool drawn = false;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if (GlyphPixel(character, column, row)) {
        Plot(x + column, y + row, color);
        drawn = true;
      }
    }
  }
  // A blank changes no pixel, so a character noted earlier at this place stays in the list.
  if (!drawn) return;
  // Erasing the old entry and appending the new one keeps the list in drawing order, so its front
  // is the oldest when the limit is reached.
  const auto same = std::find_if(characters_.begin(), characters_.end(),
                                 [&](const DrawnCharacter& c) { return c.x == x && c.y == y; });
  if (same != characters_.end()) characters_.erase(same);
  // A program that writes text over and over keeps only the latest characters.
  if (characters_.size() >= kMaxCharacters) characters_.erase(characters_.begin());
  characters_.push_back({x, y, character, color});
}

}  // namespace platform
