#include "platform/window/window_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform::window {
namespace {

constexpr int kLargestHeight = 960;  // twice the 640 x 480 of the VGA
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;
constexpr int kMostWholeScale = 8;

// The window's first size: 4:3, twice the VGA's if the display has room, nine tenths of it
// otherwise.
SDL_Point InitialSize() {
  SDL_Point size{kLargestHeight * 4 / 3, kLargestHeight};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
  const PictureRect fit = FitScreen(usable.w * 9 / 10, usable.h * 9 / 10);
  if (fit.height < size.y) size = {fit.width, fit.height};
  return {std::max(size.x, kSmallestWidth), std::max(size.y, kSmallestHeight)};
}

int WholeScale(int to, int from) {
  return std::clamp((to + from - 1) / from, 1, kMostWholeScale);
}

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::Open(const std::string& title, std::string& error) {
  const SDL_Point size = InitialSize();
  SdlHandle<SDL_Window> window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), kSmallestWidth, kSmallestHeight);
  SdlHandle<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<WindowScreen>(new WindowScreen(std::move(window), std::move(renderer)));
}

WindowScreen::WindowScreen(SdlHandle<SDL_Window> window, SdlHandle<SDL_Renderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

void WindowScreen::Show(const RgbImage& picture) {
  if (picture == shown_ || picture.width <= 0 || picture.height <= 0) return;
  if (!Upload(picture)) return;
  shown_ = picture;
  Draw();
}

void WindowScreen::Redraw() {
  Draw();
}

void WindowScreen::Hide() {
  SDL_HideWindow(window_.get());
}

bool WindowScreen::Upload(const RgbImage& picture) {
  if (!picture_ || picture.width != shown_.width || picture.height != shown_.height) {
    scaled_.reset();
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height));
    if (!picture_) return false;
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
  }
  return SDL_UpdateTexture(picture_.get(), nullptr, picture.pixels.data(),
                           picture.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

void WindowScreen::Draw() {
  if (!picture_) return;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const PictureRect fit = FitScreen(outputWidth, outputHeight);
  SDL_Texture* source = picture_.get();
  if (SDL_RenderTargetSupported(renderer_.get())) {
    const int width = shown_.width * WholeScale(fit.width, shown_.width);
    const int height = shown_.height * WholeScale(fit.height, shown_.height);
    int scaledWidth = 0;
    int scaledHeight = 0;
    if (scaled_) SDL_QueryTexture(scaled_.get(), nullptr, nullptr, &scaledWidth, &scaledHeight);
    if (scaledWidth != width || scaledHeight != height) {
      scaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                      SDL_TEXTUREACCESS_TARGET, width, height));
      if (scaled_) SDL_SetTextureScaleMode(scaled_.get(), SDL_ScaleModeLinear);
    }
    if (scaled_ && SDL_SetRenderTarget(renderer_.get(), scaled_.get()) == 0) {
      SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer_.get(), nullptr);
      source = scaled_.get();
    }
  }
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), source, nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

}  // namespace platform::window
