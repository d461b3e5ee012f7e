/*
 * Checks the scaling of a picture to the size of a window, where an output pixel lying on several
 * source pixels mixes them by area. A PictureScaler is made for one pair of sizes; Draw then
 * renders a source area into the caller's buffer and returns the rectangle it wrote. ChangedArea
 * finds where two pictures differ, and its result goes to Draw for a partial update, which relies
 * on the buffer still holding the earlier drawing.
 */
#include "platform/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

RgbImage Picture(int width, int height, std::vector<std::uint32_t> pixels) {
  return {width, height, std::move(pixels)};
}

RgbImage Scale(const RgbImage& source, int width, int height) {
  // The odd fill colour exposes output pixels that Draw leaves unwritten.
  RgbImage out{width, height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xDEAD00)};
  const PictureScaler scaler(source.width, source.height, width, height);
  const PictureRect drawn =
      scaler.Draw(source, {0, 0, source.width, source.height}, out.pixels.data(), width);
  EXPECT_EQ(drawn, (PictureRect{0, 0, width, height}));
  return out;
}

// With channels fully on or off, a mixed value shows the share directly: half of 255, rounded
// down, is 0x7F.
constexpr std::uint32_t W = 0xFFFFFF;
constexpr std::uint32_t K = 0x000000;

TEST(PictureScaler, WholeScalesCopyEveryPixel) {
  const RgbImage source = Picture(2, 2, {0x112233, W, K, 0xAA5500});
  EXPECT_EQ(Scale(source, 2, 2).pixels, source.pixels);
  // Twice as wide and three times as high: each source row appears in three output rows, its
  // pixels doubled and unmixed.
  EXPECT_EQ(Scale(source, 4, 6).pixels,
            (std::vector<std::uint32_t>{
                0x112233, 0x112233, W, W, 0x112233, 0x112233, W, W, 0x112233, 0x112233, W, W, K, K,
                0xAA5500, 0xAA5500, K, K, 0xAA5500, 0xAA5500, K, K, 0xAA5500, 0xAA5500,
            }));
}

TEST(PictureScaler, PixelOnABorderMixesBothSidesInItsShares) {
  // Three output pixels over two source pixels: the middle one lies half on each.
  EXPECT_EQ(Scale(Picture(2, 1, {K, W}), 3, 1).pixels,
            (std::vector<std::uint32_t>{K, 0x7F7F7F, W}));
  // Five over two: the middle one lies half on each, the others on one.
  EXPECT_EQ(Scale(Picture(2, 1, {K, W}), 5, 1).pixels,
            (std::vector<std::uint32_t>{K, K, 0x7F7F7F, W, W}));
  // Vertically the same, each colour channel on its own.
  EXPECT_EQ(Scale(Picture(1, 2, {0xFF0000, 0x0000FF}), 1, 3).pixels,
            (std::vector<std::uint32_t>{0xFF0000, 0x7F007F, 0x0000FF}));
}

TEST(PictureScaler, EveryRowKeepsItsShareWhenTextIsStretchedToFourByThree) {
  // 400 text rows to the 480 or 864 rows of a 4:3 window: each row is shown 1.2 or 2.16 rows
  // tall, none dropped and none doubled as plain pixel copies would.
  for (const int height : {480, 864}) {
    SCOPED_TRACE(height);
    const double share = height / 400.0;
    for (int lit = 0; lit < 400; ++lit) {
      std::vector<std::uint32_t> rows(400, K);
      rows[static_cast<std::size_t>(lit)] = W;
      double shown = 0;
      // A lit row spreads over the output rows it touches. At 480 rows, row 0 covers 0 to 1.2: one
      // full white pixel and a fifth of the next, together 1.2. The pixels are grey, so the low
      // channel stands for all three.
      for (std::uint32_t pixel : Scale(Picture(1, 400, rows), 1, height).pixels) {
        shown += (pixel & 0xFF) / 255.0;
      }
      // The tolerance leaves room for rounding mixed pixels to steps of 1/255.
      ASSERT_NEAR(shown, share, 0.02) << "row " << lit;
    }
  }
}

TEST(PictureScaler, RedrawingAChangedPartGivesTheWholeRedrawsPixels) {
  std::vector<std::uint32_t> pixels(64 * 40);
  // Multiplying the index scatters the colours, so that neighbours differ and a wrongly mixed
  // border would show.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  RgbImage picture = Picture(64, 40, pixels);
  const int width = 150;
  const int height = 97;
  const PictureScaler scaler(64, 40, width, height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width * height));
  scaler.Draw(picture, {0, 0, 64, 40}, out.data(), width);

  RgbImage changed = picture;
  for (int y = 10; y < 13; ++y) {
    // The xor flips all 24 colour bits, so each of these pixels really changes and the expected
    // area is exact.
    for (int x = 20; x < 25; ++x) changed.pixels[static_cast<std::size_t>(y * 64 + x)] ^= 0xFFFFFF;
  }
  const PictureRect area = ChangedArea(picture, changed);
  EXPECT_EQ(area, (PictureRect{20, 10, 5, 3}));
  // Output pixels on the edge of the area also mix in unchanged neighbours, so Draw gets the whole
  // picture along with the area.
  const PictureRect drawn = scaler.Draw(changed, area, out.data(), width);
  EXPECT_LT(drawn.width * drawn.height, width * height / 10) << "only the part is drawn";
  EXPECT_EQ(out, Scale(changed, width, height).pixels);
}

TEST(PictureScaler, ChangedAreaOfPictures) {
  const RgbImage before = Picture(3, 2, {K, K, K, K, K, K});
  EXPECT_EQ(ChangedArea(before, before), PictureRect{});
  EXPECT_EQ(ChangedArea(before, Picture(3, 2, {K, K, K, K, K, W})), (PictureRect{2, 1, 1, 1}));
  // The area is one bounding rectangle, so changes in two opposite corners give all of 3 x 2. If
  // the sizes differ, the whole new picture counts, even where the pixels agree.
  EXPECT_EQ(ChangedArea(before, Picture(3, 2, {W, K, K, K, K, W})), (PictureRect{0, 0, 3, 2}));
  EXPECT_EQ(ChangedArea(before, Picture(2, 2, {K, K, K, K})), (PictureRect{0, 0, 2, 2}));
  EXPECT_EQ(ChangedArea(RgbImage{}, before), (PictureRect{0, 0, 3, 2}));
}

TEST(PictureScaler, AreasOutsideThePictureDrawNothing) {
  const RgbImage source = Picture(2, 2, {K, W, W, K});
  const PictureScaler scaler(2, 2, 4, 4);
  std::vector<std::uint32_t> out(16, 0x123456);
  EXPECT_EQ(scaler.Draw(source, {5, 5, 3, 3}, out.data(), 4), PictureRect{});
  // The scaler was made for a 2 x 2 source, so a picture of another size draws nothing, although
  // the area lies inside it.
  EXPECT_EQ(scaler.Draw(Picture(1, 1, {K}), {0, 0, 1, 1}, out.data(), 4), PictureRect{});
  EXPECT_EQ(out, std::vector<std::uint32_t>(16, 0x123456));
}

}  // namespace
}  // namespace platform::window
