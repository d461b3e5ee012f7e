// The host window that shows the PC's screen: the picture enlarged sharply to the largest 4:3
// area of the window (in full screen: the largest whole multiple of 640 x 480), on black. Only the
// part of the picture that changed is drawn again, so that a blinking letter or a typed character
// costs next to nothing.
#pragma once

#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/picture/screen_picture.h"
#include "platform/window/picture_scaler.h"

namespace platform::window {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

template <typename T>
using SdlHandle = std::unique_ptr<T, SdlDeleter>;

class WindowScreen {
 public:
  // A new window titled title, or nullptr with the reason in error. The video subsystem must
  // be started.
  static std::unique_ptr<WindowScreen> Open(const std::string& title, std::string& error);

  // Shows the picture: the part that differs from the one on show.
  void Show(const RgbImage& picture);
  // Draws the whole window again, after it was uncovered or resized.
  void Redraw();
  void Hide();
  // Full screen on the window's display and back; in full screen the screen is enlarged by a
  // whole number where it can be (FitScreenWhole).
  void ToggleFullScreen();
  bool FullScreen() const { return fullScreen_; }
  // Sets the title when it differs from the one shown.
  void SetTitle(const std::string& title);
  // Shows the text in the black bars beside the screen where they have room for it (PlaceLabel),
  // or nothing for an empty text.
  void SetLabel(std::u32string_view text);

 private:
  explicit WindowScreen(SdlHandle<SDL_Window> window) : window_(std::move(window)) {}
  // Draws the part of the picture in area (picture coordinates), or the whole window.
  void Paint(PictureRect area, bool whole);
  // Where the screen stands in the window's surface.
  PictureRect ScreenPlace(const SDL_Surface& surface) const;
  // Takes the label away from where it stood and draws it anew (after the bars were cleared:
  // with cleared set).
  void PaintLabel(SDL_Surface& surface, bool cleared);

  SdlHandle<SDL_Window> window_;
  SdlHandle<SDL_Surface> canvas_;  // the enlarged picture
  PictureScaler scaler_;
  RgbImage shown_;
  bool fullScreen_ = false;
  std::string title_;
  std::u32string label_;
  PictureRect labelPlace_;  // where the label stands, empty when it is not shown
};

}  // namespace platform::window
