/*
 * Keeps a copy of the picture on show and repaints only what a new one changes. Show finds the
 * changed rectangle and hands it to Paint, which enlarges it into canvas_ and copies it from there
 * to the window's surface. Redraw and ToggleFullScreen take the same path for the whole window.
 * The label stands beside the screen, so SetLabel repaints it alone, while a whole repaint draws
 * it again after blackening the surface.
 */
#include "platform/window/window_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform::window {
namespace {

constexpr int kLargestHeight = 960;  // twice the 640 x 480 of the VGA
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;

// The window's first size: 4:3, twice the VGA's if the display has room, nine tenths of it
// otherwise.
SDL_Point InitialSize() {
  // With kLargestHeight 960 this is 1280 x 960, which also stands when the display's bounds cannot
  // be read.
  SDL_Point size{kLargestHeight * 4 / 3, kLargestHeight};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
  const PictureRect fit = FitScreen(usable.w * 9 / 10, usable.h * 9 / 10);
  // Both sizes are 4:3, so comparing the heights is enough.
  if (fit.height < size.y) size = {fit.width, fit.height};
  return {std::max(size.x, kSmallestWidth), std::max(size.y, kSmallestHeight)};
}

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::Open(const std::string& title, std::string& error) {
  const SDL_Point size = InitialSize();
  SdlHandle<SDL_Window> window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                                SDL_WINDOW_RESIZABLE));
  if (!window) {
    error = std::string("kein Fenster möglich / cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), kSmallestWidth, kSmallestHeight);
  // Asked for here so that a window without a surface already fails in Open; the handle destroys
  // the window on this return.
  if (SDL_GetWindowSurface(window.get()) == nullptr) {
    error = std::string("im Fenster lässt sich nicht zeichnen / cannot draw in the window: ") +
            SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<WindowScreen>(new WindowScreen(std::move(window)));
}

void WindowScreen::Show(const RgbImage& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  // The comparison needs the old shown_, so it and resized come before the copy below.
  const PictureRect changed = ChangedArea(shown_, picture);
  if (changed.width == 0) return;
  const bool resized = picture.width != shown_.width || picture.height != shown_.height;
  shown_.width = picture.width;
  shown_.height = picture.height;
  shown_.pixels = picture.pixels;
  Paint(changed, resized);
}

void WindowScreen::Redraw() {
  Paint({}, true);
}

void WindowScreen::Hide() {
  SDL_HideWindow(window_.get());
}

void WindowScreen::ToggleFullScreen() {
  const Uint32 flags = fullScreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A refused switch must leave fullScreen_ as it was, since ScreenPlace chooses its rule by it.
  if (SDL_SetWindowFullscreen(window_.get(), flags) != 0) return;
  fullScreen_ = !fullScreen_;
  Redraw();
}

void WindowScreen::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_.get(), title_.c_str());
}

void WindowScreen::SetLabel(std::u32string_view text) {
  if (text == label_) return;
  // Kept even if there is no surface now: the next whole repaint draws it.
  label_ = text;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface != nullptr) PaintLabel(*surface, false);
}

PictureRect WindowScreen::ScreenPlace(const SDL_Surface& surface) const {
  return fullScreen_ ? FitScreenWhole(surface.w, surface.h) : FitScreen(surface.w, surface.h);
}

void WindowScreen::PaintLabel(SDL_Surface& surface, bool cleared) {
  if (!cleared && labelPlace_.width > 0) {
    SDL_Rect old{labelPlace_.x, labelPlace_.y, labelPlace_.width, labelPlace_.height};
    SDL_FillRect(&surface, &old, SDL_MapRGB(surface.format, 0, 0, 0));
    SDL_UpdateWindowSurfaceRects(window_.get(), &old, 1);
  }
  // Emptied before the early returns, so that labelPlace_ names a place only when a label was
  // drawn there.
  labelPlace_ = {};
  if (label_.empty()) return;
  RgbImage label;
  DrawLabel(label_, kTextPalette[14], label);
  const PictureRect place =
      PlaceLabel(surface.w, surface.h, ScreenPlace(surface), label.width, label.height);
  if (place.width == 0) return;
  // This surface uses label.pixels without copying them; label is declared first and so outlives
  // it.
  SdlHandle<SDL_Surface> from(SDL_CreateRGBSurfaceWithFormatFrom(
      label.pixels.data(), label.width, label.height, 32,
      label.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_XRGB8888));
  if (!from) return;
  SDL_Rect to{place.x, place.y, place.width, place.height};
  SDL_BlitSurface(from.get(), nullptr, &surface, &to);
  SDL_UpdateWindowSurfaceRects(window_.get(), &to, 1);
  labelPlace_ = place;
}

void WindowScreen::Paint(PictureRect area, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || shown_.width <= 0) return;
  const PictureRect fit = ScreenPlace(*surface);
  if (fit.width <= 0 || fit.height <= 0) return;
  // Scaler and canvas are made for one pair of sizes and replaced together. A new canvas holds
  // nothing yet, so the whole picture must be drawn into it.
  if (!canvas_ || !scaler_.Fits(shown_.width, shown_.height, fit.width, fit.height)) {
    scaler_ = PictureScaler(shown_.width, shown_.height, fit.width, fit.height);
    canvas_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, fit.width, fit.height, 32, SDL_PIXELFORMAT_XRGB8888));
    if (!canvas_) return;
    whole = true;
  }
  if (whole) area = {0, 0, shown_.width, shown_.height};
  const PictureRect drawn = scaler_.Draw(shown_, area, static_cast<std::uint32_t*>(canvas_->pixels),
                                         canvas_->pitch / static_cast<int>(sizeof(std::uint32_t)));
  SDL_Rect from{drawn.x, drawn.y, drawn.width, drawn.height};
  SDL_Rect to{fit.x + drawn.x, fit.y + drawn.y, drawn.width, drawn.height};
  // SDL_BlitSurface writes the clipped rectangle back into to, so the area to update is saved
  // first.
  const SDL_Rect changed = to;
  // Blackens the bars too, and with them the old label, which is why PaintLabel is then called
  // with cleared set.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_BlitSurface(canvas_.get(), &from, surface, &to);
  if (whole) {
    PaintLabel(*surface, true);
    SDL_UpdateWindowSurface(window_.get());
  } else {
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1);
  }
}

}  // namespace platform::window
