// Pictures as PNG files: the visible graphics page and printout pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/front_end.h"

namespace platform {

// False in a build without libpng, where every write below fails.
bool PngSupported();

// The page as its palette shows it, with that palette in the file. False when the file cannot be
// written.
bool WriteGraphicsPng(const std::filesystem::path& file, const GraphicsView& view);

// An RGB picture, one 0xRRGGBB value per pixel row by row (the top byte is not looked at). A
// picture of at most 256 colours is written with a palette of as few bits a pixel as they need.
// False when the file cannot be written or the sizes do not match.
bool WritePngRgb(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb);

}  // namespace platform
