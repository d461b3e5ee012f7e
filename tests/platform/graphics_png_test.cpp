// PNG pictures of the graphics page and of RGB images, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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
