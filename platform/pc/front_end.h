// The contract between the emulated PC and a front end. The programs stay single-threaded and
// blocking; a blocking call of the program (read key, delay) is where the front end shows the
// screen and collects input.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace platform {

enum class DisplayKind { kText, kGraphics };

// The visible text screen.
struct TextScreenView {
  int columns = 80;                     // 40 or 80
  std::span<const std::uint8_t> cells;  // columns x 25 cells of (character, attribute)
  int cursorColumn = 0;                 // 0-based screen coordinates
  int cursorRow = 0;
  bool cursorVisible = false;
  int cursorStart = 16;  // scan lines of the cursor shape
  int cursorEnd = 0;
  bool monochrome = false;  // a monochrome adapter: attributes as on the MDA
};

// A character that the graphics services drew in the 8 x 8 font, its top left corner at pixel
// (x, y): the text layer of a page, for front ends that cannot show the pixels sharply enough
// to read them. Later drawing may have covered it (VisibleCharacters tells).
struct DrawnCharacter {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::uint8_t character = 0;  // code page 437
  std::uint8_t color = 0;      // palette index
  bool operator==(const DrawnCharacter&) const = default;
};

// The visible graphics page.
struct GraphicsView {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;        // width x height palette indices, row by row
  std::array<std::uint32_t, 16> palette{};     // 0xRRGGBB of each index as the mode shows it
  std::span<const DrawnCharacter> characters;  // in the order drawn
};

// One change of the speaker: the tone from atMs on, 0 = silent. A bell (character 7 written)
// is a short beep of its own that leaves the tone as it was.
struct SpeakerEvent {
  std::int64_t atMs = 0;
  int hertz = 0;
  bool bell = false;
};

// What a front end sees of the emulated PC and how it feeds it input.
class Machine {
 public:
  virtual ~Machine() = default;
  virtual DisplayKind Display() const = 0;
  virtual TextScreenView TextScreen() const = 0;
  virtual GraphicsView GraphicsScreen() const = 0;
  virtual void PushKey(KeyPress key) = 0;
  virtual bool KeyBufferEmpty() const = 0;
  // The PrintScreen key: runs whatever handler interrupt vector 5 holds.
  virtual void PressPrintScreen() = 0;
  virtual const std::vector<SpeakerEvent>& SpeakerTimeline() const = 0;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The program waits for a key and the buffer is empty: show the screen and push at least
  // one key. When no key will ever come, end the program (throw ProgramExit) after saying so.
  virtual void WaitForKey(Machine& machine) = 0;
  // The program asks whether a key is waiting: take input that has arrived, without waiting.
  virtual void PollKeys(Machine& machine) = 0;
  // The program pauses: show the screen and let the time pass, really or on a virtual clock.
  virtual void Delay(Machine& machine, int milliseconds) = 0;
  // Milliseconds since the start, on the same clock that Delay advances.
  virtual std::int64_t NowMs() const = 0;
  // Character 7 was written to the text screen.
  virtual void Bell(Machine& machine) = 0;
  // The speaker tone changed (0 = silent); the event is already in the timeline.
  virtual void SpeakerChanged(Machine& machine, int hertz) = 0;
  // The speaker plays the sweep from now on, its last tone staying on; its steps are already in
  // the timeline. The program then lets the sweep's time pass in one Delay, or switches the
  // tone, which ends the sweep.
  virtual void SpeakerSweep(Machine& machine, const ToneSweep& sweep) = 0;
  // The program has ended and leaves a text to read (the day's result). A front end that can
  // show it on its own shows it until the player is done with it and returns true; otherwise
  // the launcher prints it once the front end is closed.
  virtual bool ShowClosingText(const std::string& text) {
    static_cast<void>(text);
    return false;
  }
};

}  // namespace platform
