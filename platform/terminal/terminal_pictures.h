// Charts as pictures in terminals that can show them: which picture protocol the terminal
// speaks, and where in the window the picture goes. Both are pure so that they can be checked
// against the replies and sizes of many terminals without a live one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

enum class PictureProtocol { kBlocks, kSixel, kKitty };  // kBlocks: characters, no picture

// What the environment says about the terminal; an absent variable is nullopt.
struct PictureEnvironment {
  // KALVANOR_TERMINAL_PICTURES: sixel or kitty, or blocks, braille or sextants for characters
  std::optional<std::string> choice;
  std::optional<std::string> term;
  std::optional<std::string> kittyWindowId;
  std::optional<std::string> tmux;
  std::optional<std::string> sty;  // GNU screen
};

// The environment of this process.
PictureEnvironment ReadPictureEnvironment();

// A valid choice in the environment wins. Otherwise no pictures inside tmux or screen (they do
// not pass pictures through); kitty when the terminal says it is kitty; sixel when the reply to
// the primary device attributes query, asked only then, lists attribute 4; half blocks else.
PictureProtocol ChoosePictureProtocol(const PictureEnvironment& environment,
                                      const std::function<std::string()>& askDeviceAttributes);

// The primary device attributes query, and whether a reply (ESC [ ? class ; attributes c)
// lists attribute 4, sixel graphics.
inline constexpr std::string_view kDeviceAttributesQuery = "\x1B[c";
bool RepliesWithSixel(std::string_view reply);

// Takes the first complete device attributes reply out of the bytes read, leaving what came
// around it (keys typed meanwhile); nullopt while none is complete.
std::optional<std::string> TakeDeviceAttributes(std::string& input);

// The size of a character cell in pixels; from the terminal when it reports one.
struct CellPixels {
  int width = 8;
  int height = 16;
};
CellPixels CellPixelsOf(int columns, int rows, int xPixels, int yPixels);

// Where the chart goes: the 4:3 picture as large as the centred 80 x 25 screen area allows
// (the window if smaller), in cells and pixels, the cell block centred in the window. With
// keepLastRowFree the block stays off the window's last row, where a sixel picture would make
// the terminal scroll.
struct PicturePlacement {
  int column = 0;  // of the top-left cell
  int row = 0;
  int columns = 0;
  int rows = 0;
  int width = 0;  // in pixels
  int height = 0;
  bool operator==(const PicturePlacement&) const = default;
};
PicturePlacement PlacePicture(int columns, int rows, CellPixels cell, bool keepLastRowFree);

}  // namespace platform::terminal
