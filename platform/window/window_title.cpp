#include "platform/window/window_title.h"

namespace platform::window {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string WindowTitle(std::string_view program, const TitleState& state,
                        std::u32string_view speaker) {
  std::string title(program);
  if (!speaker.empty()) {
    title += "  –  ";
    for (const char32_t c : speaker) AppendUtf8(title, c);
  }
  if (state.noAudioDevice) {
    title += "  –  kein Ton (kein Audiogerät)";
  } else {
    title += state.muted ? "  –  stumm (F12: Ton an)" : "  –  F12: Ton aus";
  }
  title += ", F11: Vollbild";
  if (state.help) title += ", F1: Hilfe";
  return title;
}

}  // namespace platform::window
