// The picture of a printout, compared pixel by pixel with the picture that cairo's own PNG writer
// made of the same page in earlier builds (printout_page.png).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/printout/printout_page.h"
#include "tests/printer/printer_test_pc.h"

namespace {

using namespace platform::printout;

// Dot runs at every offset within the 9 units of a pixel, of several widths and heights, runs
// under each other as a chart's lines have them, a whole line, a run over the page's corner, and
// two notes in red.
PrintoutPage TestPage() {
  PrintoutPage page;
  for (int i = 0; i < 90; ++i) {
    page.dots.push_back(
        {kPageMargin + 40 * i + i % 9, kPageMargin + 12 * (i % 7), 1 + i % 23, 6 + i % 5});
  }
  for (int i = 0; i < 40; ++i) {
    page.dots.push_back({4000, 4000 + 30 * i, 27, 30});          // touching from row to row
    page.dots.push_back({4100 + i % 2, 4000 + 20 * i, 27, 30});  // overlapping, two columns
    page.dots.push_back({4200, 4000 + 31 * i, 27 + i % 3, 30});  // gaps, several widths
  }
  page.dots.push_back({kPageMargin, 3000, 17000, 12});
  page.dots.push_back({kPageWidth - 100, kPageHeight - 100, 200, 200});
  page.notes = {"Byte 12: ESC ? unbekannt", "Grafik über den Rand"};
  return page;
}

constexpr std::uint32_t kNoteRed = 0xCC0000;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

Pixels ReadPng(const std::filesystem::path& file) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  Pixels pixels;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    pixels.width = cairo_image_surface_get_width(png);
    pixels.height = cairo_image_surface_get_height(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        pixels.rgb.push_back(pixel & 0xFFFFFF);
      }
    }
  }
  cairo_surface_destroy(png);
  return pixels;
}

TEST(PrintoutPictureTest, HasThePixelsOfEarlierBuilds) {
  printer_test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "page.png";
  ASSERT_TRUE(WritePrintoutPng(TestPage(), file));
  const Pixels earlier =
      ReadPng(std::filesystem::path(KV_SOURCE_DIR) / "tests/platform/printout/printout_page.png");
  const Pixels now = ReadPng(file);
  ASSERT_EQ(earlier.width, 1984);
  ASSERT_EQ(earlier.height, 2806);
  EXPECT_EQ(now.width, earlier.width);
  EXPECT_EQ(now.height, earlier.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < now.rgb.size() && i < earlier.rgb.size(); ++i) {
    differing += now.rgb[i] != earlier.rgb[i];
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(now.rgb.size(), earlier.rgb.size());
  // Three colours: a palette of two bits a pixel (the bit depth is byte 24 of the file).
  const printer_test::Bytes bytes = printer_test::ReadFile(file);
  ASSERT_GT(bytes.size(), 25u);
  EXPECT_EQ(bytes[24], 2);
  EXPECT_EQ(bytes[25], 3);  // colour type: palette
}

// Without notes, two colours at one bit a pixel: every pixel as on the earlier page where no note
// covers it.
TEST(PrintoutPictureTest, APageWithoutNotesIsBlackOnWhite) {
  printer_test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "page.png";
  PrintoutPage page = TestPage();
  page.notes.clear();
  ASSERT_TRUE(WritePrintoutPng(page, file));
  const Pixels earlier =
      ReadPng(std::filesystem::path(KV_SOURCE_DIR) / "tests/platform/printout/printout_page.png");
  const Pixels now = ReadPng(file);
  ASSERT_EQ(now.rgb.size(), earlier.rgb.size());
  std::size_t differing = 0;
  std::size_t black = 0;
  for (std::size_t i = 0; i < now.rgb.size(); ++i) {
    black += now.rgb[i] == 0;
    if (earlier.rgb[i] != kNoteRed) differing += now.rgb[i] != earlier.rgb[i];
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(black, 0u);
  const printer_test::Bytes bytes = printer_test::ReadFile(file);
  ASSERT_GT(bytes.size(), 25u);
  EXPECT_EQ(bytes[24], 1);
  EXPECT_EQ(bytes[25], 3);
}

}  // namespace
