// Pictures as PNG files: the visible graphics page and printout pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/pc/front_end.h"

namespace platform {

// A picture of palette indices, bitDepth (1, 2, 4 or 8) bits a pixel, each row packed into
// PackedRowBytes whole bytes with the leftmost pixel in the highest bits.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB, at most 2^bitDepth colours
  std::vector<std::uint8_t> rows;
};

inline std::size_t PackedRowBytes(int width, int bitDepth) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth) + 7) / 8;
}

// False in a build without libpng, where every write below fails.
bool PngSupported();

// The PNG file of the picture, in memory: empty when the sizes or the palette do not fit.
std::vector<std::uint8_t> EncodePng(const IndexedPicture& picture);
// The page as its palette shows it, its sixteen colours at four bits a pixel.
std::vector<std::uint8_t> EncodeGraphicsPng(const GraphicsView& view);

// Writes the bytes of a PNG as the file, over the file of an earlier run in place: the screen
// dumps, many a run and made again by the next, are written without the syncs of a durable
// replace. One that cannot be written whole is removed. False when there are no bytes or the
// file cannot be written.
bool WritePngFile(const std::filesystem::path& file, std::span<const std::uint8_t> png);

}  // namespace platform
