// One page of the graphics adapter: an image of palette indices, row by row. Every drawing
// operation is cut off at the image's edges; coordinates are 64-bit so that a far-off end point
// neither overflows nor costs time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/pc/font8x8.h"
#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

class Framebuffer {
 public:
  Framebuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  // The characters drawn since the last clear; one drawn at the place of another replaces it.
  std::span<const DrawnCharacter> Characters() const { return characters_; }

  // The colour number of a pixel; 0 outside the image.
  std::uint8_t At(std::int64_t x, std::int64_t y) const;
  void Plot(std::int64_t x, std::int64_t y, std::uint8_t color);
  void Clear();

  // Both end points drawn; one pixel per step along the longer axis, the other coordinate
  // rounded to the nearest pixel of the ideal line (halves upwards).
  void DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                std::uint8_t color);
  // Corners in any order, both included. The pattern is aligned to the image: pixel (x, y)
  // takes bit 7 - x mod 8 of row y mod 8; 1-bits take color, 0-bits the background colour 0.
  void FillBar(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
               const FillPattern& pattern, std::uint8_t color);
  // Only the set pixels of the character's 8 x 8 glyph, its top left corner at (x, y). A
  // character without set pixels (a blank) is not noted.
  void DrawCharacter(std::int64_t x, std::int64_t y, std::uint8_t character, std::uint8_t color);

 private:
  bool Inside(std::int64_t x, std::int64_t y) const;

  static constexpr std::size_t kMaxCharacters = 4096;

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<DrawnCharacter> characters_;
};

}  // namespace platform
