// PNG pictures of the graphics page and of pictures of palette indices, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/pc/emulated_graphics.h"
#include "platform/picture/png_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The pixels run row by row from the top left as 0xRRGGBB. A picture that could not be read keeps
// width 0 or has no pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

// Reads a file with libpng's simplified interface: the first call takes in the header, the second
// the pixels. A failure of either returns the empty picture, which then fails the caller's
// comparisons.
Picture ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return picture;
  // Has to come before PNG_IMAGE_SIZE, which computes the buffer from the format. It also makes
  // libpng look the palette up, so the tests compare colours and not indices.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.rgb.push_back(
        static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  }
  return picture;
}

// Bit depth and colour type, bytes 24 and 25 of the file (in its header chunk).
struct Header {
  int bitDepth = 0;
  int colourType = 0;
  bool operator==(const Header&) const = default;
};
// PNG's colour type for pixels that are palette indices.
constexpr int kPalette = 3;

Header ReadHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(26);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than 26 bytes makes the read fail and gives {0, 0}, which no test expects.
  return in ? Header{bytes[24], bytes[25]} : Header{};
}

class PngFile : public testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's directory. The
  // destructor removes it even after a failed ASSERT, so each test starts with an empty one.
  PngFile() : dir_(fs::temp_directory_path() / ("kv_png_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~PngFile() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngFile, GraphicsPageIsWrittenInTheColoursOfItsPalette) {
  EmulatedGraphics graphics(Adapter::kCga, [] {});
  int driver = graphics_driver::kCga;
  int mode = 2;
  graphics.InitGraph(driver, mode, "");
  graphics.SetBkColor(1);
  graphics.SetColor(2);
  graphics.Line(0, 0, 319, 199);
  graphics.SetFillStyle(kSolidFill, 3);
  graphics.Bar(300, 0, 319, 10);
  const GraphicsView view = graphics.VisualView();
  const fs::path file = dir_ / "0001.png";
  ASSERT_TRUE(WritePngFile(file, EncodeGraphicsPng(view)));
  EXPECT_EQ(ReadHeader(file), (Header{4, kPalette}));
  const Picture picture = ReadPng(file);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(picture.rgb[0], 0xAA0000u);              // red line
  EXPECT_EQ(picture.rgb[1], 0x0000AAu);              // background blue
  // Row 5, column 310 lies inside the bar (columns 300 to 319, rows 0 to 10) and far from the
  // diagonal, which passes row 5 near column 8.
  EXPECT_EQ(picture.rgb[5 * 320 + 310], 0xAA5500u);  // brown bar
  // The last pixel of the page: the line includes both of its end points.
  EXPECT_EQ(picture.rgb[199 * 320 + 319], 0xAA0000u);
}

// Every depth with as many colours as it holds, in rows that do not end on a byte boundary at 1,
// 2 and 4 bits; each pixel reads back in the colour of its index.
TEST_F(PngFile, IndexedPictureIsWrittenAtItsDepthWithItsPalette) {
  for (const int depth : {1, 2, 4, 8}) {
    const int colours = 1 << depth;
    IndexedPicture picture;
    picture.width = 37;
    picture.height = 5;
    picture.bitDepth = depth;
    for (int k = 0; k < colours; ++k) {
      // The low byte is the index itself, so no two entries are alike and a wrong index always
      // shows as a wrong colour. For k = 100 the entry is 0x2C9B64.
      picture.palette.push_back(
          static_cast<std::uint32_t>((k * 3 & 0xFF) << 16 | (255 - k) << 8 | k));
    }
    // Rounded up to whole bytes: 37 pixels take 5 bytes at 1 bit, 10 at 2 bits, 19 at 4 bits and
    // 37 at 8 bits.
    const std::size_t rowBytes = (37 * static_cast<std::size_t>(depth) + 7) / 8;
    ASSERT_EQ(PackedRowBytes(37, depth), rowBytes);
    picture.rows.assign(rowBytes * 5, 0);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const int index = (x * 7 + y) % colours;
        const int bit = x * depth;
        // The leftmost pixel of a byte sits in its highest bits. At depth 2, pixel 5 starts at bit
        // 10, which is byte 1 with a shift of 8 - 2 - 2 = 4. The |= keeps the neighbours in the
        // same byte and relies on the rows starting as zeros.
        picture.rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(bit / 8)] |=
            static_cast<std::uint8_t>(index << (8 - depth - bit % 8));
        expected.push_back(picture.palette[static_cast<std::size_t>(index)]);
      }
    }
    // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) about "d" + string.
    std::string name = "d";
    name += std::to_string(depth);
    name += ".png";
    const fs::path file = dir_ / name;
    ASSERT_TRUE(WritePngFile(file, EncodePng(picture))) << depth;
    EXPECT_EQ(ReadHeader(file), (Header{depth, kPalette})) << depth;
    const Picture read = ReadPng(file);
    EXPECT_EQ(read.width, 37);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.rgb, expected) << depth;
  }
}

TEST_F(PngFile, RefusesPicturesThatDoNotFitAndUnwritablePlaces) {
  IndexedPicture fits;
  fits.width = 3;
  fits.height = 2;
  fits.bitDepth = 1;
  fits.palette = {0xFFFFFF, 0};
  // One byte per row, of which the top three bits count: 0x40 is 0 1 0 and 0xA0 is 1 0 1.
  fits.rows = {0x40, 0xA0};
  ASSERT_FALSE(EncodePng(fits).empty());
  // Makes one change to a copy of the accepted picture and tells whether the encoder then refuses
  // it. As the rest stays valid, a refusal can only come from that change.
  const auto changed = [&](auto change) {
    IndexedPicture picture = fits;
    change(picture);
    return EncodePng(picture).empty();
  };
  EXPECT_TRUE(changed([](IndexedPicture& p) { p.rows.push_back(0); }));
  // Three colours are more than the two that one bit can index.
  EXPECT_TRUE(changed([](IndexedPicture& p) { p.palette.push_back(0x123456); }));
  EXPECT_TRUE(changed([](IndexedPicture& p) { p.palette.clear(); }));
  EXPECT_TRUE(changed([](IndexedPicture& p) { p.bitDepth = 3; }));
  EXPECT_TRUE(changed([](IndexedPicture& p) { p.width = 0; }));
  EXPECT_TRUE(EncodeGraphicsPng(GraphicsView{}).empty());  // not in graphics mode
  // A refused picture encodes to no bytes, and writing no bytes counts as a failure, so a caller
  // may pass the encoder's result straight on and check only the write.
  EXPECT_FALSE(WritePngFile(dir_ / "a.png", {}));
  EXPECT_FALSE(WritePngFile(dir_ / "no such dir" / "b.png", EncodePng(fits)));
  // Neither failed write may leave a file behind, not even an empty one.
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A picture written over the longer one of an earlier run is the new picture alone.
TEST_F(PngFile, WritesOverAnEarlierPicture) {
  const fs::path file = dir_ / "again.png";
  {
    std::ofstream earlier(file, std::ios::binary);
    earlier << std::string(100000, 'x');
  }
  IndexedPicture picture;
  picture.width = 8;
  picture.height = 1;
  picture.bitDepth = 1;
  picture.palette = {0x000000, 0xFFFFFF};
  picture.rows = {0x0F};
  const std::vector<std::uint8_t> png = EncodePng(picture);
  ASSERT_TRUE(WritePngFile(file, png));
  // The size needs its own check: a reader stops at the picture's end chunk, so leftover bytes
  // behind it would not change the pixels.
  EXPECT_EQ(fs::file_size(file), png.size());
  // 0x0F is four clear bits, then four set ones: four black pixels followed by four white.
  EXPECT_EQ(ReadPng(file).rgb,
            (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
}

}  // namespace
}  // namespace platform
