#include "platform/png_file.h"

#include <png.h>

#include <algorithm>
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

// The rows as the file takes them: three bytes a pixel without a palette, else indices packed to
// the bit depth, the leftmost pixel in the highest bits.
struct Rows {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  std::vector<png_color> palette;  // empty for RGB
  std::size_t rowBytes = 0;
  std::vector<png_byte> bytes;
};

int BitDepthFor(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Packed here rather than by libpng, whose packing takes longer than the compression: with the
// depth known, the compiler packs whole bytes at once. Index bits above the depth are dropped.
template <int Depth>
void PackRows(std::span<const std::uint8_t> indices, Rows& rows) {
  constexpr std::size_t kPerByte = 8 / Depth;
  constexpr unsigned kMask = (1u << Depth) - 1;
  const auto width = static_cast<std::size_t>(rows.width);
  rows.bitDepth = Depth;
  rows.rowBytes = (width + kPerByte - 1) / kPerByte;
  rows.bytes.assign(rows.rowBytes * static_cast<std::size_t>(rows.height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(rows.height); ++y) {
    const std::uint8_t* in = indices.data() + y * width;
    png_byte* out = rows.bytes.data() + y * rows.rowBytes;
    const std::size_t whole = width / kPerByte;
    for (std::size_t j = 0; j < whole; ++j) {
      unsigned byte = 0;
      for (std::size_t k = 0; k < kPerByte; ++k)
        byte = byte << Depth | (in[j * kPerByte + k] & kMask);
      out[j] = static_cast<png_byte>(byte);
    }
    unsigned tail = 0;
    for (std::size_t x = whole * kPerByte; x < width; ++x) tail = tail << Depth | (in[x] & kMask);
    if (whole < rows.rowBytes) {
      out[whole] = static_cast<png_byte>(tail << (8 - Depth * (width - whole * kPerByte)));
    }
  }
}

void PackRows(int depth, std::span<const std::uint8_t> indices, Rows& rows) {
  switch (depth) {
    case 1:
      return PackRows<1>(indices, rows);
    case 2:
      return PackRows<2>(indices, rows);
    case 4:
      return PackRows<4>(indices, rows);
    default:
      return PackRows<8>(indices, rows);
  }
}

// libpng reports errors by longjmp; nothing with a destructor may live in this frame.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const Rows& rows,
               png_bytepp starts) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Dumps and printouts are written while the program runs: fast rather than small. Pictures
  // with a palette compress well enough without row filters.
  png_set_compression_level(png, 1);
  const bool indexed = !rows.palette.empty();
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
               static_cast<png_uint_32>(rows.height), rows.bitDepth,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, rows.palette.data(), static_cast<int>(rows.palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  png_write_image(png, starts);
  png_write_end(png, nullptr);
  return true;
}

bool WriteFile(const std::filesystem::path& file, const Rows& rows) {
  std::vector<png_bytep> starts(static_cast<std::size_t>(rows.height));
  for (std::size_t y = 0; y < starts.size(); ++y) {
    starts[y] = const_cast<png_bytep>(rows.bytes.data()) + y * rows.rowBytes;  // libpng only reads
  }
  PngWriter writer;
  if (!writer.Ready()) return false;
  bool written = false;
  {
    FilePtr out(std::fopen(file.c_str(), "wb"));
    if (!out) return false;
    written = WriteRows(writer.Png(), writer.Info(), out.get(), rows, starts.data());
    written = std::fclose(out.release()) == 0 && written;
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  return written;
}

png_color Colour(std::uint32_t rgb) {
  return {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
          static_cast<png_byte>(rgb)};
}

bool SizesMatch(int width, int height, std::size_t pixels) {
  return width > 0 && height > 0 &&
         pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The colours in the order met and an index for each pixel; false beyond 256 colours. Pixels
// come in long runs of one colour: a run is indexed in one tight loop.
bool IndexColours(std::span<const std::uint32_t> rgb, std::vector<std::uint32_t>& colours,
                  std::vector<std::uint8_t>& indices) {
  indices.resize(rgb.size());
  std::size_t i = 0;
  while (i < rgb.size()) {
    const std::uint32_t colour = rgb[i] & 0xFFFFFF;
    const auto found = std::find(colours.begin(), colours.end(), colour);
    const auto index = static_cast<std::uint8_t>(found - colours.begin());
    if (found == colours.end()) {
      if (colours.size() == 256) return false;
      colours.push_back(colour);
    }
    do {
      indices[i++] = index;
    } while (i < rgb.size() && (rgb[i] & 0xFFFFFF) == colour);
  }
  return true;
}

}  // namespace

bool PngSupported() {
  return true;
}

bool WritePngRgb(const std::filesystem::path& file, int width, int height,
                 std::span<const std::uint32_t> rgb) {
  if (!SizesMatch(width, height, rgb.size())) return false;
  Rows rows;
  rows.width = width;
  rows.height = height;
  std::vector<std::uint32_t> colours;
  std::vector<std::uint8_t> indices;
  if (IndexColours(rgb, colours, indices)) {
    for (std::uint32_t colour : colours) rows.palette.push_back(Colour(colour));
    PackRows(BitDepthFor(colours.size()), indices, rows);
    return WriteFile(file, rows);
  }
  rows.rowBytes = static_cast<std::size_t>(width) * 3;
  rows.bytes.resize(rgb.size() * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const png_color colour = Colour(rgb[i]);
    rows.bytes[i * 3] = colour.red;
    rows.bytes[i * 3 + 1] = colour.green;
    rows.bytes[i * 3 + 2] = colour.blue;
  }
  return WriteFile(file, rows);
}

bool WriteGraphicsPng(const std::filesystem::path& file, const GraphicsView& view) {
  if (!SizesMatch(view.width, view.height, view.pixels.size())) return false;
  Rows rows;
  rows.width = view.width;
  rows.height = view.height;
  for (std::uint32_t colour : view.palette) rows.palette.push_back(Colour(colour));
  PackRows<4>(view.pixels, rows);  // the sixteen colours of the palette
  return WriteFile(file, rows);
}

}  // namespace platform
