/*
 * Compares whole window titles with a table of cases, each giving a TitleState and a speaker text
 * that stands between the program's name and the sound note, or leaves no separator when empty.
 */
#include "platform/window/window_title.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

TEST(WindowTitle, NamesTheKeysAndWhileMutedTheSpeaker) {
  struct Case {
    const char* what;
    TitleState state;
    std::u32string_view speaker;
    const char* title;
  };
  // Fields a case does not name keep their defaults. Without an audio device the title offers no
  // F12, yet still shows the speaker.
  const std::vector<Case> cases = {
      {"sound on", {}, U"", "simulator  –  F12: Ton aus, F11: Vollbild"},
      {"muted and quiet", {.muted = true}, U"", "simulator  –  stumm (F12: Ton an), F11: Vollbild"},
      {"muted during the siren",
       {.muted = true},
       U"♪ Sirene",
       "simulator  –  ♪ Sirene  –  stumm (F12: Ton an), F11: Vollbild"},
      {"no audio device: F12 is not offered",
       {.noAudioDevice = true, .help = true},
       U"♪ Piep",
       "simulator  –  ♪ Piep  –  kein Ton (kein Audiogerät), F11: Vollbild, F1: Hilfe"},
      {"a program with help",
       {.help = true},
       U"",
       "simulator  –  F12: Ton aus, F11: Vollbild, F1: Hilfe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowTitle("simulator", c.state, c.speaker), c.title);
  }
}

}  // namespace
}  // namespace platform::window
