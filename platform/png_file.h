// Pictures as PNG files: the visible graphics page and printout pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/front_end.h"

namespace platform {

// False in a build without libpng, where every write below fails.
bool PngSupported();

// The page as its palette shows it. False when the file cannot be written.
bool WriteGraphicsPng(const std::filesystem::path& file, const GraphicsView& view);

// An RGB picture, one 0xRRGGBB value per pixel row by row. False when the file cannot be
// written or the sizes do not match.
bool WritePngRgb(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb);

}  // namespace platform
