// The calls between the program and its web page (page.js). The page keeps the key events, the
// canvas, the speaker's sound, drive C: in the browser's storage and the panels beside the
// screen; the program asks it for keys, shows pictures on it and tells it what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/web/web_keys.h"

namespace platform::web {

// A keydown event the page kept, oldest first; nothing when none is waiting.
struct PageKeyEvent {
  std::string code;
  std::string key;
  bool shift = false;
  bool ctrl = false;  // not when AltGr is held
  bool alt = false;   // the Alt key, not AltGr
  bool numLock = true;
  DomKeyEvent Event() const { return {code, key, shift, ctrl, alt, numLock}; }
};
std::optional<PageKeyEvent> NextPageKeyEvent();

// Waits for the next key event, or at most timeoutMs (-1: without limit). Returns at once when
// one is waiting. The program is suspended meanwhile and takes no processor time.
void AwaitPageKeyEvent(int timeoutMs);
// Lets the page run (its events, its drawing) for about this long; on the page's virtual clock
// the time passes at once.
void AwaitPage(int milliseconds);
// Milliseconds of the page's clock, real or virtual.
double PageNowMs();
// True while the page runs on its virtual clock: the program's pauses pass at once and a wait
// for a key lets no time pass.
bool PageClockVirtual();

// The picture of the screen, 0xAABBGGRR per pixel (the canvas's byte order), row by row.
void ShowPicture(std::span<const std::uint32_t> rgba, int width, int height);
// The visible text screen as lines, for the page's readers and its tests; an empty text while
// graphics is shown.
void ShowScreenText(std::string_view utf8Lines);
// The program waits for a key (true) or works (false).
void TellWaiting(bool waiting);

void SetTone(int hertz);
// The ramps of a sweep (from, to, step in Hz and the time of a step in ms each), played from
// now on in the page's own time; its last tone stays on until the next SetTone.
void PlaySweep(std::span<const std::int32_t> ramps);
void RingBell();
// What the speaker does, for the page's indicator beside the sound button; empty when quiet.
void ShowSpeakerText(std::u32string_view text);

// Keeps a file of drive C: in the browser's storage and waits until it is kept there; false
// when the browser refused it, as a full disk refuses a write.
bool StoreDriveFile(std::string_view name, std::span<const std::uint8_t> bytes);

// The page's own copy of the day (the day so far or the finished day), kept in the browser's
// storage and handed to the page's listeners; waits until it is kept.
void KeepDayCopy(std::span<const std::uint8_t> record, int hour, bool finished);

// The figures of the program that the page needs, told once as the program starts.
struct PageConstants {
  int dayFileBytes = 0;
  int dayNameLetters = 0;
  int bellHertz = 0;
  int bellMs = 0;
  int unitsPerInch = 0;
  int pageWidth = 0;
  int pageHeight = 0;
};
void TellPageConstants(const PageConstants& constants);

// A printout laid out on an A4 page: the dot rectangles (x, y, width, height in 1/2160 inch
// each), the needle count and the notes (UTF-8 lines).
void ShowPrintout(std::span<const std::int32_t> dotRuns, int needles, std::string_view notes);

// The program has ended with this exit code; figures: lines "label\tvalue" of what the program
// leaves for the page to show (empty: nothing).
void TellProgramEnded(int exitCode, std::string_view lastScreen, std::string_view figures);

}  // namespace platform::web
