/*
 * Finds out how a chart can be shown in the terminal and works out where it goes. The choice runs
 * from the user's setting through the multiplexer and kitty checks to the terminal's own reply,
 * and the first step that decides ends it. That reply arrives among typed keys, so one function
 * cuts it out of the input bytes and another reads its attributes. Placement is plain integer
 * arithmetic on the window and cell sizes, and nothing here keeps state between calls.
 */
#include "platform/terminal/terminal_pictures.h"

#include <algorithm>
#include <cstdlib>

namespace platform::terminal {
namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr std::string_view kReplyStart = "\x1B[?";
constexpr char kSixelAttribute[] = "4";

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsSet(const std::optional<std::string>& value) {
  return value.has_value() && !value->empty();
}

// An unknown word gives nullopt just like an unset variable, so a misspelt choice falls through to
// detection.
std::optional<PictureProtocol> Chosen(const std::optional<std::string>& choice) {
  if (!choice.has_value()) return std::nullopt;
  // A choice of characters (chart_cells.h) is a choice of no picture.
  if (*choice == "blocks" || *choice == "braille" || *choice == "sextants")
    return PictureProtocol::kBlocks;
  if (*choice == "sixel") return PictureProtocol::kSixel;
  if (*choice == "kitty") return PictureProtocol::kKitty;
  return std::nullopt;
}

// The TERM prefixes catch a multiplexer whose own variable is not visible here, as after ssh to
// another host.
bool InsideMultiplexer(const PictureEnvironment& environment) {
  const std::string term = environment.term.value_or("");
  return IsSet(environment.tmux) || IsSet(environment.sty) || term.starts_with("screen") ||
         term.starts_with("tmux");
}

}  // namespace

PictureEnvironment ReadPictureEnvironment() {
  return {Variable("KALVANOR_TERMINAL_PICTURES"), Variable("TERM"), Variable("KITTY_WINDOW_ID"),
          Variable("TMUX"), Variable("STY")};
}

PictureProtocol ChoosePictureProtocol(const PictureEnvironment& environment,
                                      const std::function<std::string()>& askDeviceAttributes) {
  if (const auto chosen = Chosen(environment.choice)) return *chosen;
  if (InsideMultiplexer(environment)) return PictureProtocol::kBlocks;
  if (IsSet(environment.kittyWindowId) || environment.term == "xterm-kitty")
    return PictureProtocol::kKitty;
  return RepliesWithSixel(askDeviceAttributes()) ? PictureProtocol::kSixel
                                                 : PictureProtocol::kBlocks;
}

bool RepliesWithSixel(std::string_view reply) {
  if (!reply.starts_with(kReplyStart) || !reply.ends_with('c')) return false;
  // Cuts both ends, so ESC [?62;4;6c leaves 62;4;6. The check above ensures at least four
  // characters, so the length cannot wrap below zero.
  std::string_view rest = reply.substr(kReplyStart.size(), reply.size() - kReplyStart.size() - 1);
  // The first number is the terminal's class, the others its attributes.
  bool first = true;
  while (!rest.empty()) {
    // The last number has no semicolon after it; min turns npos into the remaining length.
    const std::size_t end = std::min(rest.find(';'), rest.size());
    // Compares the whole field, so 14 or 42 does not count as 4.
    if (!first && rest.substr(0, end) == kSixelAttribute) return true;
    first = false;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

std::optional<std::string> TakeDeviceAttributes(std::string& input) {
  for (std::size_t start = input.find(kReplyStart); start != std::string::npos;
       start = input.find(kReplyStart, start + 1)) {
    std::size_t at = start + kReplyStart.size();
    while (at < input.size() && ((input[at] >= '0' && input[at] <= '9') || input[at] == ';')) ++at;
    // The bytes end inside the numbers. The input stays untouched, so the caller can append more
    // bytes and try again.
    if (at == input.size()) return std::nullopt;
    // Another kind of reply with the same start, such as one ending in u; the search goes on
    // behind it.
    if (input[at] != 'c') continue;
    std::string reply = input.substr(start, at + 1 - start);
    input.erase(start, at + 1 - start);
    return reply;
  }
  return std::nullopt;
}

CellPixels CellPixelsOf(int columns, int rows, int xPixels, int yPixels) {
  // Fewer pixels than cells would round a cell down to 0, so such reports get the default 8 x 16.
  if (columns <= 0 || rows <= 0 || xPixels < columns || yPixels < rows) return {};
  return {xPixels / columns, yPixels / rows};
}

PicturePlacement PlacePicture(int columns, int rows, CellPixels cell, bool keepLastRowFree) {
  const int areaColumns = std::min(columns, kScreenColumns);
  const int areaRows = std::min(rows - (keepLastRowFree ? 1 : 0), kScreenRows);
  if (areaColumns <= 0 || areaRows <= 0 || cell.width <= 0 || cell.height <= 0) return {};
  PicturePlacement placement;
  // For 80 x 25 cells of 8 x 16 this is min(640, 400 * 4 / 3) = 533 pixels, then 399 high. Rounded
  // up to whole cells that is 67 x 25, starting at column 6.
  placement.width = std::min(areaColumns * cell.width, areaRows * cell.height * 4 / 3);
  placement.height = placement.width * 3 / 4;
  placement.columns = (placement.width + cell.width - 1) / cell.width;
  placement.rows = (placement.height + cell.height - 1) / cell.height;
  placement.column = (columns - placement.columns) / 2;
  // Rounding down puts an odd spare row below the block, which keeps the last row free when asked.
  placement.row = (rows - placement.rows) / 2;
  return placement;
}

}  // namespace platform::terminal
