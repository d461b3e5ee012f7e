// One printout laid out on an A4 page as the printer puts its dots on paper, and its pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printout/printer_stream.h"

namespace platform::printout {

// Positions and sizes on the page are in 1/2160 inch: every dot pitch and line spacing of the
// printers (1/60 to 1/360 inch, n/216 inch) is a whole number of these units.
inline constexpr int kUnitsPerInch = 2160;
inline constexpr int kPageWidth = 17858;   // A4, 210 mm
inline constexpr int kPageHeight = 25257;  // A4, 297 mm
inline constexpr int kPageMargin = 540;    // the print head starts 1/4 inch from the edges

// Dots printed side by side in one dot row: a rectangle from the page's top left corner.
struct DotRun {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DotRun&) const = default;
};

struct PrintoutPage {
  int needles = 9;  // 24 when the printout uses 24-dot graphics
  std::vector<DotRun> dots;
  std::vector<std::string> notes;  // what the reader could not read or show, in UTF-8
};

// Puts the commands on the page one by one, as the print head moves. The head stops at the edges
// of the paper, so that a position stays on it whatever the stream holds.
class PrintoutLayout {
 public:
  explicit PrintoutLayout(int needles);
  void Apply(const PrinterCommand& command);
  PrintoutPage Finish();

 private:
  void PlaceBitImage(const PrinterCommand& command);
  void AddRun(int x, int y, int width, int height);

  PrintoutPage page_;
  int x_ = 0;
  int y_ = 0;
  int lineSpacing_ = kUnitsPerInch / 6;
  long long textCharacters_ = 0;
  bool clipped_ = false;
};

// The needle count follows from the commands: a printer that takes 24-dot graphics has 24
// needles, and its line spacing steps are 1/180 instead of 1/216 inch.
PrintoutPage LayOutPrintout(const std::vector<PrinterCommand>& commands);

// False in a build without cairo, where both writers below fail.
bool PrintoutPicturesSupported();

// The page at 240 dots per inch. False when the file cannot be written.
bool WritePrintoutPng(const PrintoutPage& page, const std::filesystem::path& file);
// The page as a one-page A4 PDF with the title given. False when the file cannot be written.
bool WritePrintoutPdf(const PrintoutPage& page, const std::filesystem::path& file,
                      const std::string& title);

}  // namespace platform::printout
