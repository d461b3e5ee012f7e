// The pictures that the recorder leaves beside the printer's raw output.
#include "platform/printout/printout_recorder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>

#include "tests/file_size_limit.h"
#include "tests/printer/printer_test_pc.h"

namespace {

using printer_test::Bytes;

// Pixel (x, y) of a PNG file is black.
bool BlackAt(cairo_surface_t* png, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  std::uint32_t pixel;
  std::memcpy(&pixel, data + y * stride + x * 4, 4);
  return (pixel & 0xFFFFFF) == 0;
}

// 4 January 2027, 10:15:03 and a second later.
std::tm At(int second) {
  std::tm at{};
  at.tm_year = 2027 - 1900;
  at.tm_mon = 0;
  at.tm_mday = 4;
  at.tm_hour = 10;
  at.tm_min = 15;
  at.tm_sec = second;
  return at;
}

platform::printout::PrintoutRecorder::Clock Fixed(int second) {
  return [second] { return At(second); };
}

TEST(PrintoutRecorderTest, WritesAPictureOfEachPrintout) {
  printer_test::TempDir dir;
  const Bytes hardCopy{13, 10, 27, 64, 27, 51, 24, 27, 76, 1, 0, 0xFF, 13, 10, 27, 64, 7};
  {
    platform::printout::PrintoutRecorder recorder(dir.Path() / "LPT1", nullptr, Fixed(3));
    recorder.Take(hardCopy);
    recorder.Take(hardCopy);
    EXPECT_EQ(recorder.Pictures().size(), 4u);
    recorder.Take(Bytes{27, 76, 1, 0});  // cut off at the end of the run
    recorder.Finish();
    EXPECT_EQ(recorder.FailedPictures(), 0);
    EXPECT_EQ(recorder.Pictures().size(), 6u);
  }
  // Printed within the same second: the later ones are told apart by a count, and each PDF
  // carries its name as its title.
  for (const char* name :
       {"LPT1-2027-01-04_10-15-03", "LPT1-2027-01-04_10-15-03-2", "LPT1-2027-01-04_10-15-03-3"}) {
    const Bytes pdf = printer_test::ReadFile(dir.Path() / (std::string(name) + ".pdf"));
    const std::string text(pdf.begin(), pdf.end());
    EXPECT_TRUE(text.starts_with("%PDF")) << name;
    EXPECT_NE(text.find("/Count 1"), std::string::npos) << name;
    EXPECT_NE(text.find("/Title (" + std::string(name) + ")"), std::string::npos) << name;
  }

  // 240 dots per inch: the column stands 1/4 inch from the edges, 8/72 inch high, 2 pixels wide.
  cairo_surface_t* png =
      cairo_image_surface_create_from_png((dir.Path() / "LPT1-2027-01-04_10-15-03.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1984);
  EXPECT_EQ(cairo_image_surface_get_height(png), 2806);
  const int edge = 60;
  // The empty line before the initialisation advances 1/6 inch: 40 pixels.
  const int top = edge + 40;
  EXPECT_TRUE(BlackAt(png, edge, top));
  EXPECT_TRUE(BlackAt(png, edge + 1, top + 25));
  EXPECT_FALSE(BlackAt(png, edge + 2, top));
  EXPECT_FALSE(BlackAt(png, edge, top + 28));
  EXPECT_FALSE(BlackAt(png, edge, top - 2));
  cairo_surface_destroy(png);
}

// The raw file is appended to from run to run; a picture of an earlier run (of another PC of
// the class in a shared folder, say) keeps its name, whichever of its two files is there.
TEST(PrintoutRecorderTest, NeverReplacesAPictureOfTheSameSecond) {
  printer_test::TempDir dir;
  printer_test::WriteFile(dir.Path() / "LPT1-2027-01-04_10-15-04.pdf", {});
  printer_test::WriteFile(dir.Path() / "LPT1-2027-01-04_10-15-04-2.png", {});
  printer_test::WriteFile(dir.Path() / "LPT1-2027-01-04_10-15-04-3.txt", {});
  platform::printout::PrintoutRecorder recorder(dir.Path() / "LPT1", nullptr, Fixed(4));
  recorder.Take(Bytes{27, 64, 7});
  EXPECT_EQ(recorder.Pictures(),
            (std::vector<std::filesystem::path>{dir.Path() / "LPT1-2027-01-04_10-15-04-3.png",
                                                dir.Path() / "LPT1-2027-01-04_10-15-04-3.pdf"}));
}

// A picture that the disk does not take whole (here: files may not grow past 256 bytes) would
// pass for the printout; it is removed, and standard error says so.
TEST(PrintoutRecorderTest, RemovesAPictureThatCannotBeWrittenWhole) {
  printer_test::TempDir dir;
  const Bytes hardCopy{13, 10, 27, 64, 27, 51, 24, 27, 76, 1, 0, 0xFF, 13, 10, 27, 64, 7};
  std::ostringstream said;
  std::streambuf* const standardError = std::cerr.rdbuf(said.rdbuf());
  int failed = 0;
  {
    const kvtest::FileSizeLimit limit(256);
    platform::printout::PrintoutRecorder recorder(dir.Path() / "LPT1", nullptr, Fixed(5));
    recorder.Take(hardCopy);
    failed = recorder.FailedPictures();
    EXPECT_TRUE(recorder.Pictures().empty());
  }
  std::cerr.rdbuf(standardError);
  EXPECT_EQ(failed, 2);
  for (const char* name : {"LPT1-2027-01-04_10-15-05.png", "LPT1-2027-01-04_10-15-05.pdf"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
    EXPECT_NE(said.str().find("the picture " + (dir.Path() / name).string() +
                              " could not be written completely and has been removed\n"),
              std::string::npos)
        << said.str();
  }
}

}  // namespace
