// The graphics adapter in use, the chart scale and the colour scheme: settled once at start-up
// and never saved.
#pragma once

#include <string>

namespace charts {

struct DisplaySettings {
  int graphDriver = 0;
  int graphMode = 0;
  int detectedDriver = 0;
  int graphError = 0;
  std::string adapterName;  // at most 30 characters
  bool monochromeMonitor = false;
  double xScale = 1.0;
  double yScale = 1.0;

  // Colour slots of the text screens.
  int colBlack = 0;
  int colBlue = 1;
  int colGreen = 2;
  int colCyan = 3;
  int colRed = 4;
  int colWhite = 15;
  int colYellow = 14;
  // Colour slots of the charts.
  int chartColor1 = 1;
  int chartColor2 = 2;
  int chartColor3 = 3;
  int chartBackground = 15;

  // World position of the chart point (0, 0) of the chart being drawn.
  int chartOriginX = 0;
  int chartOriginY = 0;
};

}  // namespace charts
