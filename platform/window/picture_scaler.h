// Enlarging the PC's picture to the window, sharply: an output pixel takes the colour of the
// picture pixel it lies on, and a pixel on the border between two picture pixels mixes the two
// in the shares it covers of each. Whole-number scales copy pixels exactly; others keep lines
// of even width instead of doubling some rows and not others. Parts of the picture can be
// redrawn alone, so that a blinking letter costs only its own cell.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture/screen_picture.h"

namespace platform::window {

class PictureScaler {
 public:
  PictureScaler() = default;
  PictureScaler(int sourceWidth, int sourceHeight, int width, int height);

  bool Fits(int sourceWidth, int sourceHeight, int width, int height) const {
    return sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
           width == static_cast<int>(columns_.size()) && height == static_cast<int>(rows_.size());
  }

  // Draws the output pixels that show the source pixels in area (in source coordinates) into
  // out, an image of the output size with pitch pixels per row; returns the output area drawn.
  PictureRect Draw(const RgbImage& source, PictureRect area, std::uint32_t* out, int pitch) const;

 private:
  // One output pixel along an axis: the source pixel it starts on, and the weight (0 to 256) of
  // the next source pixel in its colour.
  struct Tap {
    int first = 0;
    int weight = 0;
  };
  static std::vector<Tap> Taps(int sourceLength, int length);
  // The output pixels [begin, end) along an axis that depend on source pixels [from, to).
  static void Span(const std::vector<Tap>& taps, int from, int to, int& begin, int& end);

  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

// The smallest area that holds every pixel in which two pictures of one size differ; the whole
// picture when the sizes differ, empty when they are equal.
PictureRect ChangedArea(const RgbImage& before, const RgbImage& after);

}  // namespace platform::window
