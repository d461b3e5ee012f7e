/*
 * Encodes pictures of palette indices as PNG files in memory through libpng, and writes finished
 * bytes to disk. A graphics page is first packed to four bits a pixel and then takes the same path
 * as any other picture through EncodePng. That checks the sizes, builds the palette and row
 * pointers, and lets WriteRows drive libpng, whose output Append collects in a vector. Failure
 * travels as an empty vector, which WritePngFile in turn refuses to write.
 */
#include "platform/picture/png_file.h"

#include <png.h>

#include <csetjmp>
#include <system_error>

#include "platform/host/host_io.h"

namespace platform {
namespace {

// Owns the libpng write structures.
class PngWriter {
 public:
  PngWriter() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  // libpng accepts null pointers here, so this also cleans up when either structure could not be
  // created.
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

// The io pointer is the vector that WriteRows registered with png_set_write_fn; libpng calls this
// many times for one file.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

// Must be passed although it does nothing: given a null flush function, libpng falls back to its
// stdio one, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live in this frame.
bool WriteRows(png_structp png, png_infop info, const IndexedPicture& picture,
               const png_color* palette, png_bytepp starts, std::vector<std::uint8_t>& out) {
  // An error in a libpng call below comes back to this point with a nonzero value. Bytes already
  // appended stay in out, so the caller must discard it.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, &Append, &NoFlush);
  // Dumps and printouts are written while the program runs: fast rather than small. Rows of
  // palette indices compress well enough without filters.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.bitDepth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, static_cast<int>(picture.palette.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_write_image(png, starts);
  png_write_end(png, nullptr);
  return true;
}

bool Fits(const IndexedPicture& picture) {
  const int depth = picture.bitDepth;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
  if (picture.width <= 0 || picture.height <= 0) return false;
  if (picture.palette.empty() || picture.palette.size() > (std::size_t{1} << depth)) return false;
  // The exact size matters because EncodePng derives its row pointers from it. Five pixels at 4
  // bits need (20 + 7) / 8 = 3 bytes a row.
  return picture.rows.size() ==
         PackedRowBytes(picture.width, depth) * static_cast<std::size_t>(picture.height);
}

// Two palette indices a byte, the first in the high half; index bits above four are dropped.
void PackNibbles(std::span<const std::uint8_t> indices, int width, std::uint8_t* out) {
  const auto pairs = static_cast<std::size_t>(width) / 2;
  for (std::size_t j = 0; j < pairs; ++j) {
    out[j] = static_cast<std::uint8_t>((indices[2 * j] & 0x0F) << 4 | (indices[2 * j + 1] & 0x0F));
  }
  // An odd last pixel fills the high half and leaves the low half zero: indices 1, 2, 3 become
  // 0x12, 0x30.
  if (width % 2 != 0) out[pairs] = static_cast<std::uint8_t>((indices[2 * pairs] & 0x0F) << 4);
}

}  // namespace

bool PngSupported() {
  return true;
}

std::vector<std::uint8_t> EncodePng(const IndexedPicture& picture) {
  if (!Fits(picture)) return {};
  std::vector<png_color> palette;
  for (std::uint32_t rgb : picture.palette) {
    palette.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                       static_cast<png_byte>(rgb)});
  }
  const std::size_t rowBytes = PackedRowBytes(picture.width, picture.bitDepth);
  std::vector<png_bytep> starts(static_cast<std::size_t>(picture.height));
  for (std::size_t y = 0; y < starts.size(); ++y) {
    starts[y] = const_cast<png_bytep>(picture.rows.data()) + y * rowBytes;  // libpng only reads
  }
  // The writer, like the vectors, lives in this frame and not in WriteRows, so a longjmp there
  // skips no destructor and the structures are freed on either outcome.
  PngWriter writer;
  std::vector<std::uint8_t> out;
  if (!writer.Ready() ||
      !WriteRows(writer.Png(), writer.Info(), picture, palette.data(), starts.data(), out)) {
    return {};
  }
  return out;
}

std::vector<std::uint8_t> EncodeGraphicsPng(const GraphicsView& view) {
  // One byte a pixel is expected here. The check comes before the packing, which cuts a full row
  // out of the pixels for every y.
  if (view.width <= 0 || view.height <= 0 ||
      view.pixels.size() != static_cast<std::size_t>(view.width) * view.height) {
    return {};
  }
  IndexedPicture picture;
  picture.width = view.width;
  picture.height = view.height;
  picture.bitDepth = 4;
  picture.palette.assign(view.palette.begin(), view.palette.end());
  const std::size_t rowBytes = PackedRowBytes(view.width, 4);
  picture.rows.resize(rowBytes * static_cast<std::size_t>(view.height));
  const auto width = static_cast<std::size_t>(view.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(view.height); ++y) {
    PackNibbles(view.pixels.subspan(y * width, width), view.width,
                picture.rows.data() + y * rowBytes);
  }
  return EncodePng(picture);
}

bool WritePngFile(const std::filesystem::path& file, std::span<const std::uint8_t> png) {
  if (png.empty()) return false;
  if (OverwriteFile(file, png)) return true;
  std::error_code ignored;
  // Removes what a failed write may have left. The error code overload keeps a failed removal from
  // throwing, and the result is false regardless.
  std::filesystem::remove(file, ignored);
  return false;
}

}  // namespace platform
