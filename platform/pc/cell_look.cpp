/*
 * Works out how a text cell looks from its attribute byte and the blink phase. LookOfCell reads
 * the attribute by the colour or the monochrome rules and then hides what is dark in this phase;
 * CellBlinks compares its two phases, and ScreenHasBlinkingCells asks that for the cells of a
 * screen. The functions of time depend only on the milliseconds passed in, so no state is kept
 * between calls.
 */
#include "platform/pc/cell_look.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kIntenseBit = 0x08;

CellLook MonochromeLook(std::uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  // Reverse text is tested before invisible text, since both have foreground 0. The intense bit is
  // outside the mask, so 0x78 looks like 0x70.
  if (foreground == 0 && background == 7) return {kMonoTextDark, kMonoTextNormal, true, false};
  if (foreground == 0) return {kMonoTextDark, kMonoTextDark, false, false};
  // 0x09 gives intense, underlined text: bit 3 is set and the low three bits are 1.
  const int level = (attribute & kIntenseBit) != 0 ? kMonoTextIntense : kMonoTextNormal;
  return {level, kMonoTextDark, true, foreground == 1};
}

CellLook ColourLook(std::uint8_t attribute) {
  // 0x1E is colour 14 on colour 1; the foreground keeps the intense bit, the background leaves out
  // the blink bit.
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  return {foreground, background, foreground != background, false};
}

bool IsBlankGlyph(std::uint8_t character) {
  return character == 0 || character == ' ' || character == 0xFF;
}

}  // namespace

CellLook LookOfCell(std::uint8_t attribute, bool monochrome, bool blinkPhaseOn) {
  CellLook look = monochrome ? MonochromeLook(attribute) : ColourLook(attribute);
  if ((attribute & kBlinkBit) != 0 && !blinkPhaseOn) {
    look.glyphShown = false;
    look.underline = false;
  }
  return look;
}

bool TextBlinkOn(std::int64_t ms) {
  return (ms / kTextBlinkHalfMs) % 2 == 0;
}

bool CursorBlinkOn(std::int64_t ms) {
  return (ms / kCursorBlinkHalfMs) % 2 == 0;
}

int MsUntilBlinkChange(std::int64_t ms) {
  // At ms = 250 the text changes in 267 - 250 = 17 ms and the cursor in 133 - 117 = 16 ms, so the
  // result is 16.
  const auto untilText = kTextBlinkHalfMs - ms % kTextBlinkHalfMs;
  const auto untilCursor = kCursorBlinkHalfMs - ms % kCursorBlinkHalfMs;
  return static_cast<int>(std::max<std::int64_t>(1, std::min(untilText, untilCursor)));
}

bool CellBlinks(std::uint8_t character, std::uint8_t attribute, bool monochrome) {
  const CellLook on = LookOfCell(attribute, monochrome, true);
  const CellLook off = LookOfCell(attribute, monochrome, false);
  // A blank shows no glyph in either phase, so only a vanishing underline can make it blink.
  if (IsBlankGlyph(character)) return on.underline != off.underline;
  return on != off;
}

bool ScreenHasBlinkingCells(const TextScreenView& view) {
  // Two bytes make a cell, 4000 for 80 columns; a shorter buffer limits the scan.
  const std::size_t used =
      std::min(view.cells.size(), static_cast<std::size_t>(view.columns * kTextRows * 2));
  for (std::size_t i = 0; i + 1 < used; i += 2) {
    if (CellBlinks(view.cells[i], view.cells[i + 1], view.monochrome)) return true;
  }
  return false;
}

}  // namespace platform
