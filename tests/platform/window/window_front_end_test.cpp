// The window front end on SDL's offscreen video driver: events pushed into SDL's queue stand for
// what a person does with the window.
#include "platform/window/window_front_end.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/speaker.h"
#include "platform/pc/speaker_indicator.h"
#include "platform/window/speaker_sound.h"

// libdbus, which SDL uses for the screen saver, keeps a buffer to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer finds this hook by its unmangled name, which is why it is extern "C". Each line
  // of the string is one "leak:" rule matched against the module, function or file of a leak.
  return "leak:libdbus-1.so\n";
}

namespace platform {
namespace {

// Sets an environment variable (nullptr: removes it) and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before Set runs, because setenv and unsetenv may invalidate the
    // pointer from getenv. A variable that was not set leaves old_ without a value, so the
    // destructor removes it again instead of leaving an empty one.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      ::unsetenv(name_);
    } else {
      ::setenv(name_, value, 1);
    }
  }
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; the callers pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct OffscreenDisplay {
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
};

// A PC with a steady text screen of blanks and a keyboard buffer.
class FakeMachine final : public Machine {
 public:
  FakeMachine() : cells_(kVideoBytes) {
    // Text cells are byte pairs: the character at the even offset, its attribute at the odd one.
    // 0x07 is light grey on black.
    for (std::size_t i = 0; i < cells_.size(); i += 2) {
      cells_[i] = ' ';
      cells_[i + 1] = 0x07;
    }
  }
  DisplayKind Display() const override { return DisplayKind::kText; }
  TextScreenView TextScreen() const override {
    TextScreenView view;
    view.cells = cells_;
    view.cursorVisible = false;
    return view;
  }
  GraphicsView GraphicsScreen() const override { return {}; }
  // Nothing here takes a key out again, so KeyBufferEmpty stays false after the first key until a
  // test clears the vector itself.
  void PushKey(KeyPress key) override { keys.push_back(key); }
  bool KeyBufferEmpty() const override { return keys.empty(); }
  void PressPrintScreen() override { ++printScreens; }
  const std::vector<SpeakerEvent>& SpeakerTimeline() const override { return timeline_; }

  std::vector<KeyPress> keys;
  int printScreens = 0;

 private:
  std::vector<std::uint8_t> cells_;
  std::vector<SpeakerEvent> timeline_;
};

// Pushes the key press alone, without a release. SDL reports the typed character in a separate
// text event, so a test that types a character calls PushText next. A failed ASSERT ends only this
// helper, not the test that called it.
void PushKeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym = {scancode, sym, mod, 0};
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array; snprintf cuts longer text to fit and always ends it
  // with a zero.
  std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The cast drops fractions, so 119.9 ms counts as 119 and a lower bound is never met by rounding
// up.
std::int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// Counts the processor time of the calling thread only, so a typist thread or SDL's own threads do
// not add to it. For example, 2 s and 500,000,000 ns give 2500.0.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

class WindowFrontEndTest : public ::testing::Test {
 protected:
  // The members are constructed before SetUp runs, so both SDL driver variables are in place when
  // the front end is made.
  void SetUp() override {
    std::string error;
    frontEnd_ = MakeWindowFrontEnd(false, error);
    ASSERT_NE(frontEnd_, nullptr) << error;
  }

  // The order of the members matters: they are destroyed in reverse, so the front end goes while
  // the driver variables still hold and the old values come back after it.
  OffscreenDisplay display_;
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<FrontEnd> frontEnd_;
  FakeMachine machine_;
};

TEST(WindowFrontEndOpen, NoDisplayIsAClearError) {
  // With the driver choice and the Wayland display removed, the outcome depends on DISPLAY, which
  // each case sets or removes. The error must contain the case's reason.
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  struct Case {
    const char* what;
    const char* display;
    const char* reason;
  };
  for (const Case& c :
       std::vector<Case>{{"no DISPLAY", nullptr, "DISPLAY"},
                         {"a display that does not answer", ":4711", "no display"}}) {
    SCOPED_TRACE(c.what);
    const ScopedEnv display("DISPLAY", c.display);
    std::string error;
    EXPECT_EQ(MakeWindowFrontEnd(false, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(WindowFrontEndTest, KeysTypedInTheWindowReachTheBufferWithTheirPcCodes) {
  PushKeyDown(SDL_SCANCODE_H, SDLK_h, KMOD_LALT);
  // The letter that comes with Alt-H must not become a key of its own: the buffer gets just {0,
  // 35}, character 0 with the scan code of H.
  PushText("h");
  PushKeyDown(SDL_SCANCODE_APOSTROPHE, 0xE4);
  PushText("ä");
  PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);
  frontEnd_->WaitForKey(machine_);
  // One wait takes all three queued keys in order. The character ä arrives as 0x84, its code in
  // the PC's code page 437, not as 0xE4 or as UTF-8 bytes; Return needs no text event to give 13.
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{0, 35}, {0x84, 40}, {13, 28}}));
}

TEST_F(WindowFrontEndTest, PollKeysTakesWhatIsPendingWithoutWaiting) {
  const auto start = std::chrono::steady_clock::now();
  frontEnd_->PollKeys(machine_);
  EXPECT_TRUE(machine_.keys.empty());
  PushKeyDown(SDL_SCANCODE_F4, SDLK_F4);
  PushKeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN);
  frontEnd_->PollKeys(machine_);
  EXPECT_LT(MsSince(start), 500);
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{0, 62}}));
  // Print Screen goes to PressPrintScreen and leaves no entry in the key buffer, while F4 arrives
  // as character 0 with scan code 62.
  EXPECT_EQ(machine_.printScreens, 1);
}

TEST_F(WindowFrontEndTest, DelaySleepsAndKeepsKeysTypedMeanwhile) {
  PushKeyDown(SDL_SCANCODE_X, SDLK_x);
  PushText("x");
  const std::int64_t before = frontEnd_->NowMs();
  const auto start = std::chrono::steady_clock::now();
  frontEnd_->Delay(machine_, 120);
  // The wait is measured on two clocks: the real one here and the front end's own below, which
  // programs read through NowMs. The key queued beforehand must not end the delay early.
  EXPECT_GE(MsSince(start), 120);
  EXPECT_GE(frontEnd_->NowMs() - before, 120);
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{'x', 45}}));
}

TEST_F(WindowFrontEndTest, WaitingForAKeyTakesNoProcessorTime) {
  frontEnd_->Delay(machine_, 1);  // draws the window's first picture, before the wait
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    PushKeyDown(SDL_SCANCODE_M, SDLK_m);
    PushText("m");
  });
  const double cpuBefore = ThreadCpuMs();
  const auto start = std::chrono::steady_clock::now();
  frontEnd_->WaitForKey(machine_);
  const double cpu = ThreadCpuMs() - cpuBefore;
  const std::int64_t waited = MsSince(start);
  typist.join();
  // The typist may begin its 400 ms before the clock is read here, so a slightly shorter wait is
  // allowed. At 400 ms the limit below is about 133 ms of processor time.
  EXPECT_GE(waited, 350);
  // Drawing the screen once more when the key comes costs a little; a wait that spins costs
  // the whole time.
  EXPECT_LT(cpu, static_cast<double>(waited) / 3) << "the wait for a key spins";
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{'m', 50}}));
}

TEST_F(WindowFrontEndTest, ClosingTheWindowTypesCtrlCAndEndsTheProgramWhenAskedAgain) {
  PushQuit();
  frontEnd_->WaitForKey(machine_);
  // The close button arrives as Ctrl-C, character 3 with the scan code of C, so the program can
  // end in its own way.
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{3, 46}}));
  machine_.keys.clear();

  // The program's way out may pause; the clock goes on without the wait.
  const std::int64_t before = frontEnd_->NowMs();
  const auto start = std::chrono::steady_clock::now();
  frontEnd_->Delay(machine_, 5000);
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_GE(frontEnd_->NowMs() - before, 5000);

  try {
    // No second quit event is pushed: asking for a key once more after the close is enough to
    // throw ProgramExit.
    frontEnd_->WaitForKey(machine_);
    ADD_FAILURE() << "the program was not ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 0);
  }
}

// The front end's window (the only one the process has).
SDL_Window* TheWindow() {
  // Tries window ids from 1 upwards, since no pointer to the window is at hand here; null means
  // that none of the first 999 ids belongs to a window.
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

std::string Title() {
  SDL_Window* window = TheWindow();
  return window == nullptr ? std::string() : SDL_GetWindowTitle(window);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST_F(WindowFrontEndTest, F11AndAltEnterSwitchFullScreenWithoutTypingAKey) {
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  const auto fullScreen = [window] {
    // SDL_WINDOW_FULLSCREEN_DESKTOP consists of more than one bit, one of them shared with plain
    // SDL_WINDOW_FULLSCREEN, so the masked value must equal the whole constant, not just be
    // nonzero.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  EXPECT_FALSE(fullScreen());
  PushKeyDown(SDL_SCANCODE_F11, SDLK_F11);
  frontEnd_->PollKeys(machine_);
  EXPECT_TRUE(fullScreen());
  // Alt-Enter undoes what F11 did, so both keys switch the same state.
  PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  frontEnd_->PollKeys(machine_);
  EXPECT_FALSE(fullScreen());
  EXPECT_TRUE(machine_.keys.empty());
}

TEST_F(WindowFrontEndTest, TheTitleShowsTheSoundAndWhileMutedTheSpeaker) {
  // A delay of 1 ms gives the front end a turn to bring the title up to date, here and after each
  // speaker call below.
  frontEnd_->Delay(machine_, 1);
  EXPECT_TRUE(Contains(Title(), "F12: Ton aus")) << Title();
  frontEnd_->SpeakerChanged(machine_, 1000);
  frontEnd_->Delay(machine_, 1);
  EXPECT_FALSE(Contains(Title(), "♪")) << "a tone that is heard is not shown: " << Title();

  // The 1000 Hz tone began before the sound was muted and is still on, so the title must name it
  // at once, without another speaker call.
  PushKeyDown(SDL_SCANCODE_F12, SDLK_F12);
  frontEnd_->PollKeys(machine_);
  EXPECT_TRUE(machine_.keys.empty());
  EXPECT_TRUE(Contains(Title(), "stumm")) << Title();
  EXPECT_TRUE(Contains(Title(), "♪ Ton")) << Title();
  // The fields are first and last frequency, step, and milliseconds per tone: 101 tones of 2 ms,
  // about 202 ms, so the siren is still running when the title is read 1 ms later.
  constexpr ToneRamp kRamps[] = {{100, 200, 1, 2}};
  frontEnd_->SpeakerSweep(machine_, {SweepName::kSiren, kRamps});
  frontEnd_->Delay(machine_, 1);
  EXPECT_TRUE(Contains(Title(), "♪ Sirene")) << Title();
  frontEnd_->SpeakerChanged(machine_, 0);
  frontEnd_->Delay(machine_, 1);
  EXPECT_FALSE(Contains(Title(), "♪")) << Title();

  frontEnd_->Bell(machine_);
  frontEnd_->Delay(machine_, 1);
  EXPECT_TRUE(Contains(Title(), "♪ Piep")) << Title();
  // The flash ends by itself while the program waits for a key.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBellFlashMs + 200));
    PushKeyDown(SDL_SCANCODE_M, SDLK_m);
    PushText("m");
  });
  frontEnd_->WaitForKey(machine_);
  typist.join();
  EXPECT_FALSE(Contains(Title(), "♪")) << Title();
}

// F1 shows the program's help in place of the screen; neither F1 nor the keys that turn its
// pages or leave it reach the program. A program without help gets F1 as its key.
TEST_F(WindowFrontEndTest, F1ShowsTheHelpAndKeepsItsKeysFromTheProgram) {
  // The fixture's front end has to go first, because TheWindow returns the first window it finds
  // and the titles below must be those of the new one.
  frontEnd_.reset();
  static const std::string help = [] {
    std::string text = "HILFE\n";
    // Together with the heading this makes 30 lines, which the keys below turn as two pages.
    for (int line = 1; line < 30; ++line) text += "Zeile\n";
    return text;
  }();
  std::string error;
  std::unique_ptr<FrontEnd> withHelp = MakeWindowFrontEnd(false, error, help);
  ASSERT_NE(withHelp, nullptr) << error;
  withHelp->Delay(machine_, 1);
  EXPECT_TRUE(Contains(Title(), "F1: Hilfe")) << Title();
  PushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
  PushKeyDown(SDL_SCANCODE_X, SDLK_x);  // the second page
  PushText("x");
  PushKeyDown(SDL_SCANCODE_X, SDLK_x);  // after the last page: back to the program
  PushText("x");
  PushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
  PushKeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);  // leaves at once
  PushKeyDown(SDL_SCANCODE_M, SDLK_m);
  PushText("m");
  // A single poll works through the whole queue, opening and leaving the help twice on the way.
  // Only the M after Escape belongs to the program; the x texts must vanish with their keys.
  withHelp->PollKeys(machine_);
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{'m', 50}}));
  withHelp.reset();

  machine_.keys.clear();
  std::unique_ptr<FrontEnd> without = MakeWindowFrontEnd(false, error);
  ASSERT_NE(without, nullptr) << error;
  without->Delay(machine_, 1);
  EXPECT_FALSE(Contains(Title(), "F1:")) << Title();
  PushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
  without->PollKeys(machine_);
  EXPECT_EQ(machine_.keys, (std::vector<KeyPress>{{0, 59}}));
}

// The closing text stays until a key (not one typed before it was shown) or the close button;
// a window already closed leaves it to the launcher.
TEST_F(WindowFrontEndTest, TheClosingTextStaysUntilAKeyOrTheCloseButton) {
  frontEnd_->Delay(machine_, 1);
  for (const bool quit : {false, true}) {
    PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);  // typed before: dropped
    // The answer comes from another thread, because ShowClosingText blocks this one. If the Return
    // queued above counted, the call would come back at once and miss the 250 ms below.
    std::thread reader([quit] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (quit) {
        PushQuit();
      } else {
        PushKeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE);
        PushText(" ");
      }
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(frontEnd_->ShowClosingText("Ergebnis\n"));
    EXPECT_GE(MsSince(start), 250);
    reader.join();
  }
  EXPECT_TRUE(machine_.keys.empty());

  std::string error;
  std::unique_ptr<FrontEnd> closed = MakeWindowFrontEnd(false, error);
  ASSERT_NE(closed, nullptr) << error;
  PushQuit();
  // This wait takes the close event, so the closing text finds its window already closed and
  // returns false without any further key.
  closed->WaitForKey(machine_);
  EXPECT_FALSE(closed->ShowClosingText("Ergebnis\n"));
}

// The disk audio driver writes what the device would play into a file.
class WindowSoundTest : public ::testing::Test {
 protected:
  std::vector<std::int16_t> Play(const std::function<void(FrontEnd&, Machine&)>& program,
                                 bool muted = false) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kv_window_sound_" + std::to_string(::getpid()) + ".raw");
    {
      const OffscreenDisplay display;
      const ScopedEnv audio("SDL_AUDIODRIVER", "disk");
      const ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
      std::string error;
      std::unique_ptr<FrontEnd> frontEnd = MakeWindowFrontEnd(muted, error);
      if (frontEnd == nullptr) {
        // ASSERT macros return without a value and cannot be used in a function that returns
        // samples, so the failure is recorded and an empty result returned.
        ADD_FAILURE() << error;
        return {};
      }
      // The front end is destroyed at the end of this block, before the variables declared ahead
      // of it are restored and before the file is read.
      program(*frontEnd, machine_);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // No file at all when the device was never opened.
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  FakeMachine machine_;
};

struct Sounding {
  std::size_t samples = 0;  // not silent
  int crossings = 0;
};

// Counts the nonzero samples and the direct changes of sign. A zero between two signs hides the
// change: 5, -5, 0, 5 gives three samples and one crossing.
Sounding Measure(const std::vector<std::int16_t>& samples) {
  Sounding sounding;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0) ++sounding.samples;
    if (i > 0 && static_cast<long>(samples[i - 1]) * samples[i] < 0) ++sounding.crossings;
  }
  return sounding;
}

TEST_F(WindowSoundTest, ToneOfTheSpeakerIsPlayed) {
  const Sounding tone = Measure(Play([](FrontEnd& frontEnd, Machine& machine) {
    frontEnd.SpeakerChanged(machine, 1000);
    frontEnd.Delay(machine, 300);
    frontEnd.SpeakerChanged(machine, 0);
    frontEnd.Delay(machine, 50);
  }));
  ASSERT_GT(tone.samples, 44100u / 10);
  // A period has two crossings. The full 300 ms are 13230 samples with about 600 crossings: 600 /
  // 2 / 0.3 s = 1000 Hz.
  const double hertz = tone.crossings / 2.0 / (static_cast<double>(tone.samples) / 44100.0);
  EXPECT_NEAR(hertz, 1000.0, 20.0);
}

TEST_F(WindowSoundTest, SweepIsPlayedDuringOneDelay) {
  // 500, 1000 and 1500 Hz for 200 ms each; the last tone stays on until it is switched off.
  static constexpr ToneRamp kRamps[] = {{500, 1500, 500, 200}};
  static constexpr std::size_t kStepSamples = 44100 / 5;
  std::vector<std::int16_t> samples = Play([](FrontEnd& frontEnd, Machine& machine) {
    const ToneSweep sweep{SweepName::kSiren, kRamps};
    frontEnd.SpeakerSweep(machine, sweep);
    // The margin keeps a busy machine's late audio thread from cutting the sweep short.
    frontEnd.Delay(machine, static_cast<int>(SweepDurationMs(sweep)) + 400);
    frontEnd.SpeakerChanged(machine, 0);
    frontEnd.Delay(machine, 50);
  });
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  // The silence ahead of the first tone is cut off, so that the steps of 8820 samples, 200 ms
  // each, line up with the tones.
  samples.erase(samples.begin(), first);
  ASSERT_GE(samples.size(), 3 * kStepSamples);
  for (std::size_t step = 0; step < 3; ++step) {
    const auto from = samples.begin() + static_cast<std::ptrdiff_t>(step * kStepSamples);
    const Sounding part = Measure({from, from + static_cast<std::ptrdiff_t>(kStepSamples)});
    // Not one sample may be zero, so a gap between two tones of the sweep would show here.
    EXPECT_EQ(part.samples, kStepSamples) << "step " << step;
    // Times 5 turns 200 ms into a second: 400 crossings give 400 / 2 * 5 = 1000 Hz in the second
    // step. The tolerance of 25 Hz is ten crossings.
    EXPECT_NEAR(part.crossings / 2.0 * 5, 500.0 * static_cast<double>(step + 1), 25.0)
        << "step " << step;
  }
}

TEST_F(WindowSoundTest, BellIsAShortBeepOfItsOwn) {
  const Sounding bell = Measure(Play([](FrontEnd& frontEnd, Machine& machine) {
    frontEnd.Bell(machine);
    frontEnd.Delay(machine, 400);
  }));
  // The length is exact to the sample; the 400 ms delay above leaves time for the beep to be
  // played.
  EXPECT_EQ(bell.samples, 44100u * window::kBellMs / 1000);
  EXPECT_NEAR(bell.crossings, 2 * kBellHertz * window::kBellMs / 1000, 2);
}

TEST_F(WindowSoundTest, MutedNothingIsPlayedAndF12TurnsTheSoundOnAndOff) {
  const auto toneAndBell = [](FrontEnd& frontEnd, Machine& machine) {
    frontEnd.SpeakerChanged(machine, 1000);
    frontEnd.Delay(machine, 200);
    frontEnd.SpeakerChanged(machine, 0);
    frontEnd.Bell(machine);
    frontEnd.Delay(machine, 300);
  };
  // A file of zeros and no file at all both measure as 0 samples.
  EXPECT_EQ(Measure(Play(toneAndBell, true)).samples, 0u) << "muted from the start";

  const auto pressF12 = [](FrontEnd& frontEnd, Machine& machine) {
    PushKeyDown(SDL_SCANCODE_F12, SDLK_F12);
    frontEnd.PollKeys(machine);
  };
  EXPECT_EQ(Measure(Play(
                        [&](FrontEnd& frontEnd, Machine& machine) {
                          pressF12(frontEnd, machine);
                          toneAndBell(frontEnd, machine);
                        },
                        false))
                .samples,
            0u)
      << "muted with F12";

  // F12 during a tone of a muted window lets the tone be heard from then on.
  const Sounding unmuted = Measure(Play(
      [&](FrontEnd& frontEnd, Machine& machine) {
        frontEnd.SpeakerChanged(machine, 1000);
        frontEnd.Delay(machine, 100);
        // No speaker call follows the key, so the front end must have kept the tone it was given
        // while muted. About 200 ms of it remain to be heard, 8820 samples, and at least half must
        // arrive.
        pressF12(frontEnd, machine);
        frontEnd.Delay(machine, 200);
        frontEnd.SpeakerChanged(machine, 0);
        frontEnd.Delay(machine, 50);
      },
      true));
  ASSERT_GT(unmuted.samples, 44100u / 10);
  const double hertz = unmuted.crossings / 2.0 / (static_cast<double>(unmuted.samples) / 44100.0);
  EXPECT_NEAR(hertz, 1000.0, 20.0);
}

}  // namespace
}  // namespace platform
