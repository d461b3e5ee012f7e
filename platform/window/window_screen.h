// The host window that shows the PC's screen: the picture scaled to the largest 4:3 area of the
// window, first by whole pixels and then smoothly, so that it stays sharp at any size.
#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

#include "platform/window/screen_picture.h"

namespace platform::window {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using SdlHandle = std::unique_ptr<T, SdlDeleter>;

class WindowScreen {
 public:
  // A new window titled title, or nullptr with the reason in error. The video subsystem must
  // be started.
  static std::unique_ptr<WindowScreen> Open(const std::string& title, std::string& error);

  // Shows the picture, when it differs from the one on show.
  void Show(const RgbImage& picture);
  // Draws the picture on show again, after the window was uncovered or resized.
  void Redraw();
  void Hide();

 private:
  WindowScreen(SdlHandle<SDL_Window> window, SdlHandle<SDL_Renderer> renderer);
  bool Upload(const RgbImage& picture);
  void Draw();

  SdlHandle<SDL_Window> window_;
  SdlHandle<SDL_Renderer> renderer_;
  SdlHandle<SDL_Texture> picture_;  // the PC's pixels
  SdlHandle<SDL_Texture> scaled_;   // enlarged by whole pixels, when the renderer can
  RgbImage shown_;
};

}  // namespace platform::window
