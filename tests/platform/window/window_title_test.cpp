#include "platform/window/window_title.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

TEST(WindowTitle, NamesTheKeysAndWhileMutedTheSpeaker) {
  struct Case {
    const char* what;
    bool muted;
    std::u32string_view speaker;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"sound on", false, U"", "simulator  –  F12: Ton aus, F11: Vollbild"},
      {"sound on but no audio device", false, U"♪ Piep",
       "simulator  –  ♪ Piep  –  F12: Ton aus, F11: Vollbild"},
      {"muted and quiet", true, U"", "simulator  –  stumm (F12: Ton an), F11: Vollbild"},
      {"muted during the siren", true, U"♪ Sirene",
       "simulator  –  ♪ Sirene  –  stumm (F12: Ton an), F11: Vollbild"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowTitle("simulator", c.muted, c.speaker), c.title);
  }
}

}  // namespace
}  // namespace platform::window
