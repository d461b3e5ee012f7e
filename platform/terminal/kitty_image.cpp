/*
 * Turns a page of palette pixels into escape sequences of the kitty graphics protocol. The pixels
 * become RGB bytes, then base64 text, which is cut into chunks that each get their own start and
 * end marks. Nothing is written here: the strings go back to the caller, and drawing and deleting
 * agree on image number 1.
 */
#include "platform/terminal/kitty_image.h"

#include <algorithm>
#include <vector>

namespace platform::terminal {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kStart = "\x1B_G";
constexpr std::string_view kEnd = "\x1B\\";

std::vector<std::uint8_t> Rgb(const GraphicsView& view) {
  std::vector<std::uint8_t> rgb;
  const std::size_t count = static_cast<std::size_t>(view.width) * view.height;
  rgb.reserve(count * 3);
  // first needs at least count pixels, which EncodeKitty checks beforehand; surplus pixels are
  // ignored.
  for (std::uint8_t p : view.pixels.first(count)) {
    // The mask keeps the index within 0 to 15. A colour of 0xAA5500 is stored as AA, 55, 00.
    const std::uint32_t color = view.palette[p & 0x0F];
    rgb.push_back(static_cast<std::uint8_t>(color >> 16));
    rgb.push_back(static_cast<std::uint8_t>(color >> 8));
    rgb.push_back(static_cast<std::uint8_t>(color));
  }
  return rgb;
}

}  // namespace

std::string Base64(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Missing bytes count as zero bits. The single byte FF gives the group FF0000, the indexes 63
    // and 48, and so "/w==".
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += n > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += n > 2 ? kAlphabet[group & 0x3F] : '=';
  }
  return out;
}

std::string EncodeKitty(const GraphicsView& view, int columns, int rows) {
  const bool complete = view.width > 0 && view.height > 0 &&
                        view.pixels.size() >= static_cast<std::size_t>(view.width) * view.height;
  if (!complete) return {};
  const std::string payload = Base64(Rgb(view));
  std::string out;
  // The chunk size is a multiple of 4, so no base64 group is split. A payload of 10000 characters
  // goes out as 4096, 4096 and 1808.
  for (std::size_t at = 0; at < payload.size(); at += kKittyChunkBytes) {
    const bool last = at + kKittyChunkBytes >= payload.size();
    out += kStart;
    // Only the first chunk describes the picture; the later ones carry just m and their data.
    if (at == 0) {
      out += "a=T,f=24,i=1,s=" + std::to_string(view.width) + ",v=" + std::to_string(view.height) +
             ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out += std::string_view(payload).substr(at, kKittyChunkBytes);
    out += kEnd;
  }
  return out;
}

std::string KittyDelete() {
  return std::string(kStart) + "a=d,d=I,i=1,q=2" + std::string(kEnd);
}

}  // namespace platform::terminal
