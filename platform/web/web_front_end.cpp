/*
 * Connects the emulated PC with the page: TakeKeys brings keys in, and Show sends out the picture,
 * the text and the speaker's indicator, each only when it differs from what was sent last. Show
 * also sets the blinking flag that MsUntilChange reads, so the waits call it before they suspend
 * the program. The waits and the poll share yieldedAtMs_, the time when the page last had its
 * turn.
 */
#include "platform/web/web_front_end.h"

#include <algorithm>

#include "platform/pc/cell_look.h"
#include "platform/pc/screen_text.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_keys.h"

namespace platform::web {
namespace {

// A program that asks for keys again and again lets the page take its events and draw this
// often.
constexpr double kPollYieldMs = 50;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

}  // namespace

WebFrontEnd::WebFrontEnd() : startMs_(PageNowMs()), yieldedAtMs_(startMs_) {}

int WebFrontEnd::MsUntilChange() const {
  const int speaker = speaker_.MsUntilChange(NowMs());
  const int blink = blinking_ ? MsUntilBlinkChange(NowMs()) : -1;
  // A negative figure means no change is due, so the other one decides: -1 and 120 give 120, -1
  // twice gives -1. Two real figures, 80 and 120, give 80.
  if (speaker < 0 || blink < 0) return std::max(speaker, blink);
  return std::min(speaker, blink);
}

void WebFrontEnd::WaitForKey(Machine& machine) {
  TakeKeys(machine);
  if (!machine.KeyBufferEmpty()) return;
  Show(machine);
  TellWaiting(true);
  // A wait can also end because a blink or the indicator is due; the loop then redraws and waits
  // again.
  while (machine.KeyBufferEmpty()) {
    // On the virtual clock no time passes while the program waits for a key.
    AwaitPageKeyEvent(PageClockVirtual() ? -1 : MsUntilChange());
    TakeKeys(machine);
    if (machine.KeyBufferEmpty()) Show(machine);
  }
  TellWaiting(false);
  // The page has just run, so the next poll need not yield before kPollYieldMs has passed.
  yieldedAtMs_ = PageNowMs();
}

// One look at the keys per poll, whatever the time: a day played again from its keys looks as
// often as the first time.
void WebFrontEnd::PollKeys(Machine& machine) {
  if (PageNowMs() - yieldedAtMs_ >= kPollYieldMs) {
    Show(machine);
    AwaitPage(0);
    yieldedAtMs_ = PageNowMs();
  }
  TakeKeys(machine);
}

void WebFrontEnd::Delay(Machine& machine, int milliseconds) {
  const double end = PageNowMs() + milliseconds;
  Show(machine);
  for (double now = PageNowMs(); now < end; now = PageNowMs()) {
    // The cast drops the fraction and the 1 makes up for it: with 0.4 ms left the wait is 1 ms,
    // not 0.
    const int remaining = static_cast<int>(end - now) + 1;
    const int change = MsUntilChange();
    AwaitPage(change < 0 ? remaining : std::min(remaining, change));
    Show(machine);
  }
  yieldedAtMs_ = PageNowMs();
  // Keys typed during the pause are taken only now and do not shorten it.
  TakeKeys(machine);
}

std::int64_t WebFrontEnd::NowMs() const {
  return static_cast<std::int64_t>(PageNowMs() - startMs_);
}

void WebFrontEnd::Bell(Machine&) {
  speaker_.BellRung(NowMs());
  RingBell();
}

void WebFrontEnd::SpeakerChanged(Machine&, int hertz) {
  speaker_.ToneChanged(hertz);
  SetTone(hertz);
}

void WebFrontEnd::SpeakerSweep(Machine&, const ToneSweep& sweep) {
  speaker_.SweepStarted(sweep.name);
  std::vector<std::int32_t> ramps;
  ramps.reserve(sweep.ramps.size() * 4);
  for (const ToneRamp& ramp : sweep.ramps) {
    ramps.insert(ramps.end(), {ramp.fromHz, ramp.toHz, ramp.stepHz, ramp.stepMs});
  }
  PlaySweep(ramps);
}

void WebFrontEnd::Show(const Machine& machine) {
  if (const std::u32string_view speaker = speaker_.TextAt(NowMs()); speaker != speakerText_) {
    speakerText_ = speaker;
    ShowSpeakerText(speakerText_);
  }
  std::string text;
  if (machine.Display() == DisplayKind::kText) {
    const TextScreenView view = machine.TextScreen();
    window::DrawTextScreen(view, window::BlinkPhaseAt(NowMs()), picture_);
    blinking_ = window::TextScreenBlinks(view);
    text = JoinLines(ReadVisibleText(view).lines);
  } else {
    window::DrawGraphicsScreen(machine.GraphicsScreen(), picture_);
    blinking_ = false;
  }
  if (text != screenText_) {
    screenText_ = std::move(text);
    ShowScreenText(screenText_);
  }
  // The canvas takes red, green and blue in the order of their bytes, and an opaque alpha.
  std::vector<std::uint32_t> canvas(picture_.pixels.size());
  std::transform(
      picture_.pixels.begin(), picture_.pixels.end(), canvas.begin(), [](std::uint32_t rgb) {
        // Red and blue change places: 0x123456 becomes 0xFF563412.
        return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
      });
  // The width counts too, since equal pixels in rows of another length make another picture.
  if (canvas == canvas_ && picture_.width == canvasWidth_) return;
  canvas_ = std::move(canvas);
  canvasWidth_ = picture_.width;
  ShowPicture(canvas_, picture_.width, picture_.height);
}

// Empties the page's queue in order; events without a translation are dropped.
void WebFrontEnd::TakeKeys(Machine& machine) {
  while (const auto event = NextPageKeyEvent()) {
    const auto action = TranslateKey(event->Event());
    if (!action) continue;
    if (action->kind == PcKeyAction::Kind::kPrintScreen) {
      machine.PressPrintScreen();
    } else {
      machine.PushKey(action->key);
    }
  }
}

}  // namespace platform::web
