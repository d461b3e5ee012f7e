#include "platform/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Owns the libpng write structures.
class PngWriter {
 public:
  PngWriter() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool Ready() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// libpng reports errors by longjmp; nothing with a destructor may live in this frame.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
               png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool PngSupported() {
  return true;
}

bool WritePngRgb(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  const auto w = static_cast<std::size_t>(width);
  std::vector<png_byte> bytes(rgb.size() * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    bytes[i * 3] = static_cast<png_byte>(rgb[i] >> 16);
    bytes[i * 3 + 1] = static_cast<png_byte>(rgb[i] >> 8);
    bytes[i * 3 + 2] = static_cast<png_byte>(rgb[i]);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * w * 3;

  PngWriter writer;
  if (!writer.Ready()) return false;
  bool written = false;
  {
    FilePtr out(std::fopen(file.c_str(), "wb"));
    if (!out) return false;
    written = WriteRows(writer.Png(), writer.Info(), out.get(), width, height, rows.data());
    written = std::fclose(out.release()) == 0 && written;
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return written;
}

bool WriteGraphicsPng(const std::filesystem::path& file, const GraphicsView& view) {
  if (view.width <= 0 || view.height <= 0 ||
      view.pixels.size() !=
          static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height)) {
    return false;
  }
  std::vector<std::uint32_t> rgb(view.pixels.size());
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = view.palette[view.pixels[i] & 0x0F];
  return WritePngRgb(file, view.width, view.height, rgb);
}

}  // namespace platform
