#include "platform/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <system_error>

#include "platform/host_io.h"

namespace platform {
namespace {

// The image data as a zlib stream of one deflate block with the fixed Huffman codes, whose back
// references go only a few fixed distances (see Reference): pictures of the screen and of
// printouts are mostly runs of one colour, fill patterns and rows like the row before, and such a
// stream is made two to three times faster than by zlib's fastest search, at a somewhat larger
// size.

// A code as the stream takes it: its bits in the order sent, the first one lowest.
struct Code {
  std::uint32_t bits = 0;
  int count = 0;
};

constexpr Code Reversed(std::uint32_t code, int count) {
  std::uint32_t bits = 0;
  for (int i = 0; i < count; ++i) bits |= ((code >> i) & 1) << (count - 1 - i);
  return {bits, count};
}

// The fixed codes of the literals 0 to 255 and of the end of the block, 256.
constexpr Code LiteralCode(int literal) {
  if (literal < 144) return Reversed(0x30 + static_cast<std::uint32_t>(literal), 8);
  if (literal < 256) return Reversed(0x190 + static_cast<std::uint32_t>(literal - 144), 9);
  return Reversed(static_cast<std::uint32_t>(literal - 256), 7);
}

// A value's code followed by its extra bits: length codes 257 to 285 take 0 to 5 extra bits,
// distance codes 0 to 29 0 to 13.
constexpr Code WithExtra(Code code, std::uint32_t extra, int extraCount) {
  return {code.bits | extra << code.count, code.count + extraCount};
}

constexpr Code LengthCode(int length) {
  const auto symbolCode = [](int symbol) {
    return symbol < 280 ? Reversed(static_cast<std::uint32_t>(symbol - 256), 7)
                        : Reversed(0xC0 + static_cast<std::uint32_t>(symbol - 280), 8);
  };
  if (length == 258) return symbolCode(285);
  const auto v = static_cast<std::uint32_t>(length - 3);
  if (v < 8) return symbolCode(257 + static_cast<int>(v));
  const int log = std::bit_width(v) - 1;
  const int extraCount = log - 2;
  const int symbol = 257 + 4 * (log - 1) + static_cast<int>((v >> extraCount) & 3);
  return WithExtra(symbolCode(symbol), v & ((1u << extraCount) - 1), extraCount);
}

constexpr Code DistanceCode(std::size_t distance) {
  const auto v = static_cast<std::uint32_t>(distance - 1);
  if (v < 4) return Reversed(v, 5);
  const int log = std::bit_width(v) - 1;
  const int extraCount = log - 1;
  const auto symbol = static_cast<std::uint32_t>(2 * log) + ((v >> extraCount) & 1);
  return WithExtra(Reversed(symbol, 5), v & ((1u << extraCount) - 1), extraCount);
}

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMaxDistance = 32768;

template <typename Table, typename Make>
constexpr Table MakeTable(Make make) {
  Table table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = make(static_cast<int>(i));
  return table;
}
constexpr auto kLiteralCodes = MakeTable<std::array<Code, 257>>(LiteralCode);
constexpr auto kLengthCodes = MakeTable<std::array<Code, kMaxMatch + 1>>(
    [](int length) { return length < 3 ? Code{} : LengthCode(length); });

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(Code code) {
    bits_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.count;
    while (count_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // The last bits, filled up to a whole byte with zeros.
  void Finish() {
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_));
    bits_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

// How many bytes from a on equal those from b on, up to max; eight at a time.
std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t max) {
  std::size_t length = 0;
  while (length + 8 <= max) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    length += 8;
  }
  while (length < max && a[length] == b[length]) ++length;
  return length;
}

// The bytes a match may refer back to: the row above, the width of an 8-pixel fill pattern at 4
// bits a pixel (and so of every pattern at fewer bits), and the byte before, in the order tried.
struct Reference {
  std::size_t distance;
  Code code;
};

// The zlib stream of the data, rows of rowStride bytes.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> data, std::size_t rowStride) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() / 8 + 64);
  out.push_back(0x78);  // deflate with a window of 32 KB
  out.push_back(0x01);  // the fastest compression; the check bits of both bytes
  BitWriter writer(out);
  writer.Put({0b011, 3});  // the last block, fixed codes
  std::vector<Reference> references;
  if (rowStride <= kMaxDistance) references.push_back({rowStride, DistanceCode(rowStride)});
  for (std::size_t distance : {4, 1}) references.push_back({distance, DistanceCode(distance)});
  const std::uint8_t* bytes = data.data();
  std::size_t i = 0;
  while (i < data.size()) {
    const std::size_t max = std::min(kMaxMatch, data.size() - i);
    std::size_t length = 0;
    const Reference* best = nullptr;
    for (const Reference& reference : references) {
      if (reference.distance > i) continue;
      const std::size_t found = MatchLength(bytes + i, bytes + i - reference.distance, max);
      if (found > length) {
        length = found;
        best = &reference;
        if (length == max) break;
      }
    }
    if (length < kMinMatch) {
      writer.Put(kLiteralCodes[bytes[i]]);
      ++i;
      continue;
    }
    writer.Put(kLengthCodes[length]);
    writer.Put(best->code);
    i += length;
  }
  writer.Put(kLiteralCodes[256]);
  writer.Finish();
  const auto check =
      static_cast<std::uint32_t>(adler32_z(adler32_z(0, nullptr, 0), bytes, data.size()));
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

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

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

void NoFlush(png_structp) {}

// The image data as the file holds it before compression: each row after the byte of its filter,
// none.
struct FilteredRows {
  explicit FilteredRows(int width, int height, int bitDepth)
      : rowBytes(PackedRowBytes(width, bitDepth)),
        bytes((rowBytes + 1) * static_cast<std::size_t>(height)) {}
  std::uint8_t* Row(std::size_t y) { return bytes.data() + y * (rowBytes + 1) + 1; }

  std::size_t rowBytes;
  std::vector<std::uint8_t> bytes;
};

// libpng writes the chunks around the image data, which is compressed here; it reports errors
// by longjmp, so nothing with a destructor may live in this frame.
bool WriteChunks(png_structp png, png_infop info, const IndexedPicture& picture,
                 const png_color* palette, std::span<const std::uint8_t> imageData,
                 std::vector<std::uint8_t>& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, &Append, &NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.bitDepth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, static_cast<int>(picture.palette.size()));
  png_write_info(png, info);
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), imageData.data(),
                  imageData.size());
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}

// Whether a PNG file can have the size, depth and palette of the picture.
bool HeaderFits(const IndexedPicture& picture) {
  const int depth = picture.bitDepth;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
  if (picture.width <= 0 || picture.height <= 0) return false;
  return !picture.palette.empty() && picture.palette.size() <= (std::size_t{1} << depth);
}

// The file of a picture whose rows are given filtered; picture.rows is not looked at.
std::vector<std::uint8_t> EncodeFiltered(const IndexedPicture& picture, const FilteredRows& rows) {
  std::vector<png_color> palette;
  for (std::uint32_t rgb : picture.palette) {
    palette.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                       static_cast<png_byte>(rgb)});
  }
  const std::vector<std::uint8_t> imageData = Deflate(rows.bytes, rows.rowBytes + 1);
  PngWriter writer;
  std::vector<std::uint8_t> out;
  out.reserve(imageData.size() + 256);
  if (!writer.Ready() ||
      !WriteChunks(writer.Png(), writer.Info(), picture, palette.data(), imageData, out)) {
    return {};
  }
  return out;
}

// Two palette indices a byte, the first in the high half; index bits above four are dropped.
void PackNibbles(std::span<const std::uint8_t> indices, int width, std::uint8_t* out) {
  const auto pairs = static_cast<std::size_t>(width) / 2;
  const std::uint8_t* in = indices.data();
  for (std::size_t j = 0; j < pairs; ++j) {
    out[j] = static_cast<std::uint8_t>(in[2 * j] << 4 | (in[2 * j + 1] & 0x0F));
  }
  if (width % 2 != 0) out[pairs] = static_cast<std::uint8_t>((indices[2 * pairs] & 0x0F) << 4);
}

}  // namespace

bool PngSupported() {
  return true;
}

std::vector<std::uint8_t> EncodePng(const IndexedPicture& picture) {
  if (!HeaderFits(picture) ||
      picture.rows.size() != PackedRowBytes(picture.width, picture.bitDepth) *
                                 static_cast<std::size_t>(picture.height)) {
    return {};
  }
  FilteredRows rows(picture.width, picture.height, picture.bitDepth);
  for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
    std::memcpy(rows.Row(y), picture.rows.data() + y * rows.rowBytes, rows.rowBytes);
  }
  return EncodeFiltered(picture, rows);
}

std::vector<std::uint8_t> EncodeGraphicsPng(const GraphicsView& view) {
  IndexedPicture picture;
  picture.width = view.width;
  picture.height = view.height;
  picture.bitDepth = 4;
  picture.palette.assign(view.palette.begin(), view.palette.end());
  if (!HeaderFits(picture) ||
      view.pixels.size() != static_cast<std::size_t>(view.width) * view.height) {
    return {};
  }
  FilteredRows rows(view.width, view.height, 4);
  const auto width = static_cast<std::size_t>(view.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(view.height); ++y) {
    PackNibbles(view.pixels.subspan(y * width, width), view.width, rows.Row(y));
  }
  return EncodeFiltered(picture, rows);
}

bool WritePngFile(const std::filesystem::path& file, std::span<const std::uint8_t> png) {
  if (png.empty()) return false;
  if (OverwriteFile(file, png)) return true;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return false;
}

}  // namespace platform
