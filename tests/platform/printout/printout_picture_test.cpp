// The pictures of a printout, compared with those that cairo made of the same page in earlier
// builds: the PNG pixel by pixel (printout_page.png), the PDF's drawing operator by operator
// (printout_page.pdf).
#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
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

// The stream of the file's first object with a stream, the drawing, inflated where it is
// compressed.
std::string Drawing(const printer_test::Bytes& pdf) {
  const std::string text(pdf.begin(), pdf.end());
  const std::size_t start = text.find("stream\n") + 7;
  const std::size_t end = text.find("endstream", start);
  if (start < 7 || end == std::string::npos) return {};
  std::string stream = text.substr(start, end - start);
  if (text.substr(0, start).find("/FlateDecode") == std::string::npos) return stream;
  std::string inflated(1 << 20, '\0');
  uLongf length = inflated.size();
  if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                 reinterpret_cast<const Bytef*>(stream.data()), stream.size()) != Z_OK) {
    return {};
  }
  inflated.resize(length);
  return inflated;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(PrintoutPictureTest, ThePdfDrawsWhatEarlierBuildsDrew) {
  printer_test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "page.pdf";
  ASSERT_TRUE(WritePrintoutPdf(TestPage(), file));
  const std::vector<std::string> earlier = Words(Drawing(printer_test::ReadFile(
      std::filesystem::path(KV_SOURCE_DIR) / "tests/platform/printout/printout_page.pdf")));
  ASSERT_GT(earlier.size(), 5000u);
  const std::vector<std::string> now = Words(Drawing(printer_test::ReadFile(file)));
  EXPECT_TRUE(now == earlier) << now.size() << " words against " << earlier.size();
}

// A reader finds every object where the cross-reference table says it is.
TEST(PrintoutPictureTest, ThePdfsObjectsAreWhereItsTableSays) {
  printer_test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "page.pdf";
  PrintoutPage empty;
  ASSERT_TRUE(WritePrintoutPdf(empty, file));
  const printer_test::Bytes bytes = printer_test::ReadFile(file);
  const std::string pdf(bytes.begin(), bytes.end());
  ASSERT_TRUE(pdf.starts_with("%PDF-1."));
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  const std::size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const std::size_t table = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(table, 9, "xref\n0 5\n"), 0);
  for (int object = 1; object <= 4; ++object) {
    const std::size_t entry = table + 9 + 20 * static_cast<std::size_t>(object);
    const std::size_t offset = std::stoul(pdf.substr(entry, 10));
    EXPECT_EQ(pdf.substr(offset, 8), std::to_string(object) + " 0 obj\n") << object;
  }
  const std::string drawing = Drawing(bytes);
  EXPECT_EQ(Words(drawing), Words("1 0 0 -1 0 841.9 cm q 1 1 1 rg /a0 gs 0 0 596 842 re f Q"));
  EXPECT_NE(pdf.find("/Length " + std::to_string(drawing.size()) + " "), std::string::npos);
}

}  // namespace
