// The PNG writer of a build without libpng: no picture is written.
#include "platform/png_file.h"

namespace platform {

bool PngSupported() {
  return false;
}

bool WritePngRgb(const std::filesystem::path&, int, int, std::span<const std::uint32_t>) {
  return false;
}

bool WriteGraphicsPng(const std::filesystem::path&, const GraphicsView&) {
  return false;
}

}  // namespace platform
