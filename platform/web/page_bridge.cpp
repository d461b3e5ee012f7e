/*
 * Connects the C++ program with the JavaScript objects of the web page. The public functions break
 * spans, strings and flags down into numbers and addresses, and the kv_ functions, whose bodies
 * are JavaScript, rebuild them from the program's memory and call Module.kv. Most calls return at
 * once; those declared with EM_ASYNC_JS suspend the program until the page's promise settles,
 * which gives the browser time to run. Module.kv must therefore be in place before the first call.
 */
#include "platform/web/page_bridge.h"

#include <emscripten.h>

#include <array>

namespace platform::web {
namespace {

// The JavaScript in kv_next_key_event writes these bits as plain numbers, so both places must
// change together.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kNumLock = 8;
// Tells a key without modifiers (16) from no event (0). Shift with Num Lock on gives 16 + 1 + 8 =
// 25.
constexpr int kPresent = 16;

// The page's objects live in Module.kv (page.js).
EM_JS(int, kv_next_key_event, (char* code, int codeSize, char* key, int keySize), {
  const event = Module.kv.takeKeyEvent();
  if (!event) return 0;
  stringToUTF8(event.code, code, codeSize);
  stringToUTF8(event.key, key, keySize);
  return 16 | (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0) |
         (event.numLock ? 8 : 0);
});

// Suspends the C++ caller while the page's event loop runs; without such a pause the browser could
// not deliver new keys to a program running on its thread.
EM_ASYNC_JS(void, kv_await_key_event, (int timeoutMs), { await Module.kv.keyEvent(timeoutMs); });

EM_ASYNC_JS(void, kv_await_page, (int milliseconds), { await Module.kv.sleep(milliseconds); });

EM_JS(double, kv_now, (), { return Module.kv.now(); });

EM_JS(int, kv_clock_virtual, (), { return Module.kv.clockVirtual() ? 1 : 0; });

// HEAPU8 is indexed in bytes, hence 4 per pixel: 640 x 400 pixels span 1,024,000 bytes. The
// subarray is a view of the program's memory, not a copy, so its content holds only until that
// memory changes.
EM_JS(void, kv_show_picture, (const std::uint32_t* rgba, int width, int height),
      { Module.kv.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

// The size goes along because a string_view need not end in a zero byte.
EM_JS(void, kv_show_screen_text, (const char* utf8, int size),
      { Module.kv.showScreenText(UTF8ToString(utf8, size)); });

EM_JS(void, kv_tell_waiting, (int waiting), { Module.kv.setWaiting(waiting != 0); });

EM_JS(void, kv_set_tone, (int hertz), { Module.kv.setTone(hertz); });

// Addresses count bytes but HEAP32 counts 4-byte numbers, hence the shift by 2. Count is in ramps
// of four numbers each.
EM_JS(void, kv_play_sweep, (const std::int32_t* ramps, int count),
      { Module.kv.playSweep(HEAP32.subarray(ramps >> 2, (ramps >> 2) + count * 4)); });

EM_JS(void, kv_ring_bell, (), { Module.kv.ringBell(); });

// Each character becomes one argument of fromCodePoint, which suits short texts; a value above
// 0x10FFFF makes it throw.
EM_JS(void, kv_show_speaker_text, (const char32_t* text, int count), {
  Module.kv.showSpeaker(
      String.fromCodePoint.apply(null, HEAPU32.subarray(text >> 2, (text >> 2) + count)));
});

// Uses slice, a copy, where the immediate calls use a view: other page code runs during the await,
// and a growing memory would detach a view.
EM_ASYNC_JS(int, kv_store_drive_file,
            (const char* name, int nameSize, const std::uint8_t* bytes, int size), {
              const kept = await Module.kv.storeDriveFile(UTF8ToString(name, nameSize),
                                                          HEAPU8.slice(bytes, bytes + size));
              return kept ? 1 : 0;
            });

// Copies the record for the same reason as kv_store_drive_file, but reports no result.
EM_ASYNC_JS(void, kv_keep_day_copy, (const std::uint8_t* record, int size, int hour, int finished),
            { await Module.kv.keepDay(HEAPU8.slice(record, record + size), hour, finished != 0); });

EM_JS(void, kv_tell_constants,
      (int dayFileBytes, int dayNameLetters, int bellHertz, int bellMs, int unitsPerInch,
       int pageWidth, int pageHeight),
      {
        Module.kv.takeConstants({
          dayFileBytes : dayFileBytes,
          dayNameLetters : dayNameLetters,
          bellHertz : bellHertz,
          bellMs : bellMs,
          unitsPerInch : unitsPerInch,
          pageWidth : pageWidth,
          pageHeight : pageHeight
        });
      });

EM_JS(void, kv_show_printout,
      (const std::int32_t* runs, int count, int needles, const char* notes, int notesSize), {
        Module.kv.showPrintout(HEAP32.subarray(runs >> 2, (runs >> 2) + count * 4), needles,
                               UTF8ToString(notes, notesSize));
      });

EM_JS(void, kv_tell_program_ended,
      (int exitCode, const char* screen, int screenSize, const char* figures, int figuresSize), {
        Module.kv.programEnded(exitCode, UTF8ToString(screen, screenSize),
                               UTF8ToString(figures, figuresSize));
      });

}  // namespace

std::optional<PageKeyEvent> NextPageKeyEvent() {
  // stringToUTF8 writes at most 63 bytes and a closing zero here, so a longer name is cut and the
  // buffers stay terminated.
  std::array<char, 64> code{};
  std::array<char, 64> key{};
  const int flags = kv_next_key_event(code.data(), static_cast<int>(code.size()), key.data(),
                                      static_cast<int>(key.size()));
  if ((flags & kPresent) == 0) return std::nullopt;
  PageKeyEvent event;
  event.code = code.data();
  event.key = key.data();
  event.shift = (flags & kShift) != 0;
  event.ctrl = (flags & kCtrl) != 0;
  event.alt = (flags & kAlt) != 0;
  event.numLock = (flags & kNumLock) != 0;
  return event;
}

// Does not say whether a key came or the time ran out; NextPageKeyEvent tells that afterwards.
void AwaitPageKeyEvent(int timeoutMs) {
  kv_await_key_event(timeoutMs);
}

void AwaitPage(int milliseconds) {
  kv_await_page(milliseconds);
}

double PageNowMs() {
  return kv_now();
}

bool PageClockVirtual() {
  return kv_clock_virtual() != 0;
}

// Only the address of the pixels crosses over, so rgba must hold at least width * height entries;
// nothing here checks it.
void ShowPicture(std::span<const std::uint32_t> rgba, int width, int height) {
  kv_show_picture(rgba.data(), width, height);
}

void ShowScreenText(std::string_view utf8Lines) {
  kv_show_screen_text(utf8Lines.data(), static_cast<int>(utf8Lines.size()));
}

void TellWaiting(bool waiting) {
  kv_tell_waiting(waiting ? 1 : 0);
}

void SetTone(int hertz) {
  kv_set_tone(hertz);
}

// Eight numbers make two ramps; a rest of fewer than four is dropped by the division.
void PlaySweep(std::span<const std::int32_t> ramps) {
  kv_play_sweep(ramps.data(), static_cast<int>(ramps.size() / 4));
}

void RingBell() {
  kv_ring_bell();
}

// A char32_t is one 4-byte unit, so the size in characters is also the length of the HEAPU32
// range.
void ShowSpeakerText(std::u32string_view text) {
  kv_show_speaker_text(text.data(), static_cast<int>(text.size()));
}

// Returns only after the page's promise has settled, and true only if the page answered that the
// file was kept.
bool StoreDriveFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  return kv_store_drive_file(name.data(), static_cast<int>(name.size()), bytes.data(),
                             static_cast<int>(bytes.size())) != 0;
}

void KeepDayCopy(std::span<const std::uint8_t> record, int hour, bool finished) {
  kv_keep_day_copy(record.data(), static_cast<int>(record.size()), hour, finished ? 1 : 0);
}

// The seven values are passed by position and are plain ints on the other side, so the compiler
// would not notice two of them swapped.
void TellPageConstants(const PageConstants& c) {
  kv_tell_constants(c.dayFileBytes, c.dayNameLetters, c.bellHertz, c.bellMs, c.unitsPerInch,
                    c.pageWidth, c.pageHeight);
}

// Each run takes four numbers, so 12 numbers are passed as 3 runs and a partial run at the end is
// left out.
void ShowPrintout(std::span<const std::int32_t> dotRuns, int needles, std::string_view notes) {
  kv_show_printout(dotRuns.data(), static_cast<int>(dotRuns.size() / 4), needles, notes.data(),
                   static_cast<int>(notes.size()));
}

void TellProgramEnded(int exitCode, std::string_view lastScreen, std::string_view figures) {
  kv_tell_program_ended(exitCode, lastScreen.data(), static_cast<int>(lastScreen.size()),
                        figures.data(), static_cast<int>(figures.size()));
}

}  // namespace platform::web
