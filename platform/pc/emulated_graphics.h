// The graphics adapter of the emulated PC with its BGI-like services: detection, the modes of
// the drivers, pages of palette indices and the drawing operations of the charts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/adapter.h"
#include "platform/pc/framebuffer.h"
#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

// Size, colours and pages of one mode of a driver.
struct GraphicsMode;

class EmulatedGraphics final : public Graphics {
 public:
  // hardware: the adapter that detection finds. onLeaveGraphics is called when graphics mode is
  // left (RestoreCrtMode, CloseGraph) so that the console sets its text mode again.
  EmulatedGraphics(Adapter hardware, std::function<void()> onLeaveGraphics);

  bool InGraphicsMode() const;
  // The visible page as the mode shows it; empty outside graphics mode.
  GraphicsView VisualView() const;

  void DetectGraph(int& driver, int& mode) override;
  // The driver path is not used: the drivers are built into the adapter.
  void InitGraph(int& driver, int& mode, std::string_view driverPath) override;
  int GraphResult() override;
  std::string GraphErrorMsg(int code) override;

  void SetGraphMode(int mode) override;
  void RestoreCrtMode() override;
  void CloseGraph() override;
  int GetMaxX() override;
  int GetMaxY() override;
  void SetActivePage(int page) override;
  void SetVisualPage(int page) override;

  void MoveTo(int x, int y) override;
  void OutText(std::string_view cp437) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Bar(int x1, int y1, int x2, int y2) override;
  void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) override;
  // Colour numbers beyond the mode's colours keep their low bits; on the monochrome and
  // two-colour modes every number but 0 is lit (1).
  void SetColor(int color) override;
  void SetBkColor(int color) override;
  void SetFillStyle(int pattern, int color) override;
  void SetFillPattern(const FillPattern& pattern, int color) override;
  // Reads the active page.
  int GetPixel(int x, int y) override;

 private:
  // False, with the result code "graphics not installed", when no driver is installed.
  bool Installed();
  std::uint8_t ColorNumber(int color) const;
  Framebuffer& ActivePage() { return pages_[static_cast<std::size_t>(activePage_)]; }
  void LeaveGraphicsMode();

  Adapter hardware_;
  std::function<void()> onLeaveGraphics_;
  int result_ = graphics_error::kOk;
  int driver_ = 0;  // installed driver, 0 = none
  std::string driverFile_;
  const GraphicsMode* mode_ = nullptr;  // set while a driver is installed
  bool inGraphics_ = false;
  std::vector<Framebuffer> pages_;
  int activePage_ = 0;
  int visualPage_ = 0;
  std::uint8_t color_ = 0;
  std::uint8_t background_ = 0;  // EGA colour that colour 0 shows in the colour modes
  std::uint8_t fillColor_ = 0;
  FillPattern fillPattern_{};  // the pattern in force
  FillPattern userPattern_{};
  std::int64_t textX_ = 0;
  std::int64_t textY_ = 0;
};

}  // namespace platform
