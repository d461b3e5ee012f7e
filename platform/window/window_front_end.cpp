#include "platform/window/window_front_end.h"

#include <SDL2/SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/pc_keyboard.h"
#include "platform/pc/speaker_indicator.h"
#include "platform/pc/text_pages.h"
#include "platform/picture/screen_picture.h"
#include "platform/window/pc_keys.h"
#include "platform/window/speaker_audio.h"
#include "platform/window/window_screen.h"
#include "platform/window/window_title.h"

namespace platform {
namespace {

using window::RgbImage;

// While the program polls the keyboard, the screen is brought up to date at most this often.
constexpr std::int64_t kPollShowMs = 16;

constexpr std::string_view kClosingFooter = "Ende: beliebige Taste oder Fenster schließen";

// SDL's video and event subsystems, for the life of the front end.
struct SdlVideo {
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() { SDL_Quit(); }
};

// SDL hands the window's title to X11 in the encoding of the locale: a title with umlauts or a
// note sign needs a UTF-8 locale, the user's own where it is one.
void UseUtf8Locale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen != nullptr && std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The earlier of two timeouts, -1 meaning none.
int EarlierTimeout(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// SDL falls back to drivers without a picture when no display answers; they count only when
// asked for by name.
bool RealDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested != nullptr && driver == requested;
}

class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(std::unique_ptr<SdlVideo> video, std::unique_ptr<window::WindowScreen> screen,
                 bool muted, std::string_view help)
      : video_(std::move(video)), screen_(std::move(screen)), muted_(muted), help_(help) {}

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine) override;
  void Delay(Machine& machine, int milliseconds) override;
  std::int64_t NowMs() const override;
  void Bell(Machine&) override;
  void SpeakerChanged(Machine&, int hertz) override;
  void SpeakerSweep(Machine&, const ToneSweep& sweep) override;
  bool ShowClosingText(const std::string& text) override;

 private:
  void ToggleSound();
  // Whether the speaker can be heard: the sound is on and there is an audio device.
  bool Heard() const { return !muted_ && !audio_.Unavailable(); }
  // The milliseconds until the title must change by itself (a bell's flash ends), -1: never.
  int MsUntilTitleChange() const;
  // Brings the window up to date with the emulated screen.
  void Show(const Machine& machine);
  // Waits up to timeoutMs (-1: without limit) for an event, then takes every pending one.
  void TakeEvents(Machine& machine, int timeoutMs);
  void Handle(const SDL_Event& event, Machine& machine);
  // Closing the window types Ctrl-C, the program's way out; the window goes at once.
  void Close(Machine& machine);
  // F1: the help in place of the PC's screen, until Esc, F1 or a key after its last page. No
  // key pressed meanwhile reaches the program.
  void OpenHelp(Machine& machine, const window::PcKeyAction& f1);
  // A key while pages are shown: the next page, or none after the last one or Esc and F1.
  void TurnPage(const std::optional<window::PcKeyAction>& action);
  void ShowPage();

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<window::WindowScreen> screen_;
  window::SpeakerAudio audio_;
  window::KeyTranslator keys_;
  RgbImage picture_;
  bool muted_;
  std::string_view help_;
  std::optional<TextPages> pages_;  // shown in place of the PC's screen
  int page_ = 0;
  bool pageKeyDown_ = false;  // the last key went to the pages: its text goes with it
  int toneHertz_ = 0;         // the speaker's tone, heard or not
  SpeakerIndicator speaker_;
  bool blinking_ = false;
  bool closing_ = false;
  std::int64_t shownAtMs_ = 0;
  // Delays after the window was closed pass at once, on this much clock.
  std::int64_t skippedMs_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void WindowFrontEnd::WaitForKey(Machine& machine) {
  Show(machine);
  while (machine.KeyBufferEmpty()) {
    // Ctrl-C was typed for the closed window and the program asks for more.
    if (closing_) throw ProgramExit{0};
    const int blinkTimeout = blinking_ ? MsUntilBlinkChange(NowMs()) : -1;
    TakeEvents(machine, EarlierTimeout(EarlierTimeout(blinkTimeout, audio_.CloseWhenQuiet()),
                                       MsUntilTitleChange()));
    Show(machine);
  }
}

void WindowFrontEnd::PollKeys(Machine& machine) {
  TakeEvents(machine, 0);
  if (NowMs() - shownAtMs_ >= kPollShowMs) Show(machine);
}

void WindowFrontEnd::Delay(Machine& machine, int milliseconds) {
  const std::int64_t end = NowMs() + milliseconds;
  Show(machine);
  // Events are taken at least once, so that keys typed meanwhile are in the buffer when the
  // delay ends even if drawing took all of it.
  std::int64_t now = NowMs();
  do {
    if (closing_) {
      skippedMs_ += std::max<std::int64_t>(0, end - now);
      return;
    }
    const int remaining = static_cast<int>(std::max<std::int64_t>(0, end - now));
    const int blinkTimeout = blinking_ ? MsUntilBlinkChange(now) : -1;
    TakeEvents(machine,
               EarlierTimeout(remaining, EarlierTimeout(blinkTimeout, MsUntilTitleChange())));
    Show(machine);
    now = NowMs();
  } while (now < end);
}

void WindowFrontEnd::Bell(Machine&) {
  speaker_.BellRung(NowMs());
  if (!muted_) audio_.RingBell();
}

void WindowFrontEnd::SpeakerChanged(Machine&, int hertz) {
  toneHertz_ = hertz;
  speaker_.ToneChanged(hertz);
  if (!muted_) audio_.SetTone(hertz);
}

void WindowFrontEnd::SpeakerSweep(Machine&, const ToneSweep& sweep) {
  // Sound turned on during a sweep is heard from the next tone on.
  toneHertz_ = 0;
  speaker_.SweepStarted(sweep.name);
  if (!muted_) audio_.PlaySweep(sweep);
}

void WindowFrontEnd::ToggleSound() {
  muted_ = !muted_;
  audio_.SetTone(muted_ ? 0 : toneHertz_);
}

int WindowFrontEnd::MsUntilTitleChange() const {
  return Heard() ? -1 : speaker_.MsUntilChange(NowMs());
}

std::int64_t WindowFrontEnd::NowMs() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() + skippedMs_;
}

void WindowFrontEnd::Show(const Machine& machine) {
  if (closing_) return;
  if (pages_) {
    ShowPage();
    return;
  }
  if (machine.Display() == DisplayKind::kText) {
    const TextScreenView view = machine.TextScreen();
    window::DrawTextScreen(view, window::BlinkPhaseAt(NowMs()), picture_);
    blinking_ = window::TextScreenBlinks(view);
  } else {
    window::DrawGraphicsScreen(machine.GraphicsScreen(), picture_);
    blinking_ = false;
  }
  screen_->Show(picture_);
  const std::u32string_view speaker = Heard() ? std::u32string_view() : speaker_.TextAt(NowMs());
  const window::TitleState title{muted_, audio_.Unavailable(), !help_.empty()};
  screen_->SetTitle(window::WindowTitle(program_invocation_short_name, title, speaker));
  screen_->SetLabel(speaker);
  shownAtMs_ = NowMs();
}

void WindowFrontEnd::ShowPage() {
  window::DrawTextScreen(pages_->Page(page_), window::BlinkPhaseAt(0), picture_);
  blinking_ = false;
  screen_->Show(picture_);
  screen_->SetLabel({});
  shownAtMs_ = NowMs();
}

void WindowFrontEnd::OpenHelp(Machine& machine, const window::PcKeyAction& f1) {
  if (help_.empty()) {
    machine.PushKey(f1.key);
    return;
  }
  pages_.emplace(help_, kHelpFooter);
  page_ = 0;
}

void WindowFrontEnd::TurnPage(const std::optional<window::PcKeyAction>& action) {
  const bool closes =
      action && (action->kind == window::PcKeyAction::Kind::kHelp ||
                 (action->kind == window::PcKeyAction::Kind::kKey && ClosesPages(action->key)));
  if (closes || page_ + 1 >= pages_->Count()) {
    pages_.reset();
  } else {
    ++page_;
  }
}

bool WindowFrontEnd::ShowClosingText(const std::string& text) {
  if (closing_) return false;
  audio_.SetTone(0);
  pages_.emplace(text, kClosingFooter);
  page_ = 0;
  // Keys typed while the program ended, or held down since, would close the page unread.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  while (pages_) {
    ShowPage();
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;
    switch (event.type) {
      case SDL_QUIT:
        pages_.reset();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          screen_->Redraw();
        }
        break;
      case SDL_KEYDOWN: {
        if (event.key.repeat != 0) break;
        const auto action = keys_.KeyDown(event.key.keysym);
        if (action && action->kind == window::PcKeyAction::Kind::kFullScreen) {
          screen_->ToggleFullScreen();
        } else if (!action || action->kind != window::PcKeyAction::Kind::kSound) {
          TurnPage(action);
        }
        break;
      }
      case SDL_TEXTINPUT:
        keys_.TextInput(event.text.text);
        break;
      default:
        break;
    }
  }
  screen_->Hide();
  return true;
}

void WindowFrontEnd::TakeEvents(Machine& machine, int timeoutMs) {
  SDL_Event event;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  if (got == 0) return;
  Handle(event, machine);
  while (SDL_PollEvent(&event) != 0) Handle(event, machine);
}

void WindowFrontEnd::Handle(const SDL_Event& event, Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      Close(machine);
      break;
    case SDL_WINDOWEVENT:
      if (!closing_ && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        screen_->Redraw();
      }
      break;
    case SDL_KEYDOWN:
      pageKeyDown_ = false;
      if (const auto action = keys_.KeyDown(event.key.keysym);
          pages_ && !(action && (action->kind == window::PcKeyAction::Kind::kFullScreen ||
                                 action->kind == window::PcKeyAction::Kind::kSound))) {
        pageKeyDown_ = true;
        TurnPage(action);
        Show(machine);
      } else if (action) {
        switch (action->kind) {
          case window::PcKeyAction::Kind::kPrintScreen:
            machine.PressPrintScreen();
            break;
          case window::PcKeyAction::Kind::kFullScreen:
            screen_->ToggleFullScreen();
            break;
          case window::PcKeyAction::Kind::kSound:
            ToggleSound();
            Show(machine);
            break;
          case window::PcKeyAction::Kind::kHelp:
            OpenHelp(machine, *action);
            Show(machine);
            break;
          case window::PcKeyAction::Kind::kKey:
            machine.PushKey(action->key);
            break;
        }
      }
      break;
    case SDL_TEXTINPUT:
      // The text of a key that turned a page of the help, or closed it, is dropped with it.
      for (const KeyPress key : keys_.TextInput(event.text.text)) {
        if (!pages_ && !pageKeyDown_) machine.PushKey(key);
      }
      pageKeyDown_ = false;
      break;
    default:
      break;
  }
}

void WindowFrontEnd::Close(Machine& machine) {
  if (closing_) return;
  closing_ = true;
  screen_->Hide();
  machine.PushKey(kCtrlCKey);
}

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(bool muted, std::string& error,
                                             std::string_view help) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    error =
        "das Fenster braucht eine grafische Anzeige, aber weder DISPLAY noch WAYLAND_DISPLAY ist "
        "gesetzt (--frontend=terminal zeigt das Programm in diesem Terminal) / the window front "
        "end needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY is set "
        "(--frontend=terminal shows the program in this terminal)";
    return nullptr;
  }
  UseUtf8Locale();
  // A program that waits for keys for a long time should not keep the screen saver off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The picture changes a few cells at a time: the display's own framebuffer (shared memory on
  // X11) takes such updates directly, without a GPU driver in the process.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string(
                "das Fenster erreicht die Anzeige nicht / the window front end cannot "
                "reach the display: ") +
            SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  auto video = std::make_unique<SdlVideo>();
  if (!RealDisplay()) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    error = "das Fenster fand keine Anzeige, auf der es sich öffnen kann (SDL nahm seinen " +
            driver + "-Treiber) / the window front end found no display to open a window on (SDL " +
            "fell back to its " + driver + " driver)";
    return nullptr;
  }
  // The PC has no mouse here, and key releases say nothing to it: such events would only wake
  // the waits for a key.
  for (const Uint32 type :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  auto screen = window::WindowScreen::Open(program_invocation_short_name, error);
  if (!screen) return nullptr;
  return std::make_unique<WindowFrontEnd>(std::move(video), std::move(screen), muted, help);
}

}  // namespace platform
