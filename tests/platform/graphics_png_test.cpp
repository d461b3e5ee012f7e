// PNG pictures of the graphics page and of RGB images, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/emulated_graphics.h"
#include "platform/png_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

Picture ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return picture;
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
constexpr int kPalette = 3;
constexpr int kRgb = 2;

Header ReadHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(26);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return in ? Header{bytes[24], bytes[25]} : Header{};
}

class PngFile : public testing::Test {
 protected:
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
  ASSERT_TRUE(WriteGraphicsPng(file, view));
  EXPECT_EQ(ReadHeader(file), (Header{4, kPalette}));
  const Picture picture = ReadPng(file);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(picture.rgb[0], 0xAA0000u);              // red line
  EXPECT_EQ(picture.rgb[1], 0x0000AAu);              // background blue
  EXPECT_EQ(picture.rgb[5 * 320 + 310], 0xAA5500u);  // brown bar
  EXPECT_EQ(picture.rgb[199 * 320 + 319], 0xAA0000u);
}

TEST_F(PngFile, RgbPictureRoundTrips) {
  const std::vector<std::uint32_t> rgb = {0x123456, 0xFFFFFF, 0x000000,
                                          0xABCDEF, 0x010203, 0xFF0000};
  const fs::path file = dir_ / "p.png";
  ASSERT_TRUE(WritePngRgb(file, 3, 2, rgb));
  const Picture picture = ReadPng(file);
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.rgb, rgb);
}

// As few bits a pixel as the colours need; beyond 256 colours, three bytes a pixel. Whichever,
// every pixel reads back as it was given, the top byte of its word not looked at.
TEST_F(PngFile, RgbPictureTakesAPaletteOfTheColoursItHas) {
  const struct {
    int colours;
    Header header;
  } cases[] = {
      {1, {1, kPalette}},  {2, {1, kPalette}},   {3, {2, kPalette}},
      {4, {2, kPalette}},  {5, {4, kPalette}},   {16, {4, kPalette}},
      {17, {8, kPalette}}, {256, {8, kPalette}}, {257, {8, kRgb}},
  };
  for (const auto& c : cases) {
    const int width = 37;  // rows that do not end on a byte boundary at 1, 2 and 4 bits
    const int height = 2 * c.colours;
    std::vector<std::uint32_t> given;
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < width * height; ++i) {
      const auto k = static_cast<std::uint32_t>((i * 7 + i / width) % c.colours);
      const std::uint32_t colour = (k & 0xFF) * 0x000101u | (k >> 8) << 16;
      given.push_back(colour | (i % 3 == 0 ? 0xFF000000u : 0));
      expected.push_back(colour);
    }
    // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) about "c" + string.
    std::string name = "c";
    name += std::to_string(c.colours);
    name += ".png";
    const fs::path file = dir_ / name;
    ASSERT_TRUE(WritePngRgb(file, width, height, given)) << c.colours;
    EXPECT_EQ(ReadHeader(file), c.header) << c.colours;
    const Picture picture = ReadPng(file);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.rgb, expected) << c.colours;
  }
}

TEST_F(PngFile, RefusesWrongSizesAndUnwritablePlaces) {
  const std::vector<std::uint32_t> rgb(6, 0);
  EXPECT_FALSE(WritePngRgb(dir_ / "a.png", 4, 2, rgb));
  EXPECT_FALSE(WritePngRgb(dir_ / "b.png", 0, 0, {}));
  EXPECT_FALSE(WritePngRgb(dir_ / "no such dir" / "c.png", 3, 2, rgb));
  EXPECT_FALSE(WriteGraphicsPng(dir_ / "d.png", GraphicsView{}));  // not in graphics mode
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace platform
