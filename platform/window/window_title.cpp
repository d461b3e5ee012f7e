/*
 * Builds the title as UTF-8 from the program's name, the speaker's text if any, the state of the
 * sound and the keys on offer.
 */
#include "platform/window/window_title.h"

#include "common/utf8.h"

namespace platform::window {

std::string WindowTitle(std::string_view program, const TitleState& state,
                        std::u32string_view speaker) {
  std::string title(program);
  if (!speaker.empty()) {
    title += "  –  ";
    for (const char32_t c : speaker) EncodeUtf8(title, c);
  }
  // Comes before muted: without a device the title offers no F12.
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
