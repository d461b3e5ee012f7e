// Characters of code page 437 where the locale cannot show them (a locale that is not UTF-8):
// the terminal's own line-drawing set (the VT100 alternate character set that ncurses calls
// ACS) for the frames and shading, and ASCII look-alikes for the rest.
#pragma once

namespace platform::terminal {

struct GlyphFallback {
  char acs = 0;      // the VT100 line-drawing character, 0 when none fits
  char ascii = '?';  // shown when the terminal has no line drawing either
};

GlyphFallback FallbackFor(char32_t codePoint);

}  // namespace platform::terminal
