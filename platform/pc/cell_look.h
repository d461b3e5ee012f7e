// What one cell of the PC's text screen looks like, decided once for every front end: its
// colours from the attribute byte, whether its character is shown in the current blink phase,
// and the monochrome adapter's reading of the attribute. A front end only maps the result to
// its own output (pixels, terminal colours, a web page).
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/front_end.h"

namespace platform {

// The 16 colours of the CGA/EGA/VGA text modes, 0xRRGGBB, by PC colour number.
inline constexpr std::array<std::uint32_t, 16> kTextPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The monochrome monitor's three levels, as colour numbers of kTextPalette.
inline constexpr int kMonoTextDark = 0;
inline constexpr int kMonoTextNormal = 7;
inline constexpr int kMonoTextIntense = 15;

// Half periods of the blinking: text 16 frames, the cursor 8 frames at 60 Hz.
inline constexpr int kTextBlinkHalfMs = 267;
inline constexpr int kCursorBlinkHalfMs = 133;

struct CellLook {
  int foreground = 7;  // colour number 0..15 of kTextPalette; 8..15 are the intense ones
  int background = 0;  // colour number 0..7
  // False when only the background shows: blinking text in its dark phase, or a character in
  // its own background colour (the monochrome adapter's invisible text).
  bool glyphShown = true;
  bool underline = false;  // the monochrome adapter's underlined text
  bool Intense() const { return foreground >= 8; }
  bool operator==(const CellLook&) const = default;
};

// The look of a cell with this attribute. Bit 7 blinks (the BIOS default), so a background
// has only 3 bits. A monochrome adapter knows normal, intense, underlined (foreground 1),
// reverse (foreground 0 on background 7) and invisible text (foreground 0 on any other
// background); it shows no other background.
CellLook LookOfCell(std::uint8_t attribute, bool monochrome, bool blinkPhaseOn);

// Whether blinking text is lit at a moment, and the cursor.
bool TextBlinkOn(std::int64_t ms);
bool CursorBlinkOn(std::int64_t ms);
// Milliseconds from ms until the next change of either blink phase, at least 1.
int MsUntilBlinkChange(std::int64_t ms);

// Whether a cell looks different in the two blink phases; a blinking blank does not.
bool CellBlinks(std::uint8_t character, std::uint8_t attribute, bool monochrome);

// Whether any cell of the visible screen (columns x 25) blinks.
bool ScreenHasBlinkingCells(const TextScreenView& view);

}  // namespace platform
