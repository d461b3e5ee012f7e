// The PNG writer of a build without libpng: no picture is written.
#include "platform/picture/png_file.h"

namespace platform {

bool PngSupported() {
  return false;
}

std::vector<std::uint8_t> EncodePng(const IndexedPicture&) {
  return {};
}

std::vector<std::uint8_t> EncodeGraphicsPng(const GraphicsView&) {
  return {};
}

bool WritePngFile(const std::filesystem::path&, std::span<const std::uint8_t>) {
  return false;
}

}  // namespace platform
