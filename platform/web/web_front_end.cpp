#include "platform/web/web_front_end.h"

#include <algorithm>
#include <system_error>

#include "platform/pc/cell_look.h"
#include "platform/pc/screen_text.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_keys.h"

namespace platform::web {
namespace {

// A program that asks for keys again and again lets the page take its events and draw this
// often.
constexpr double kPollYieldMs = 50;

// What changes when the program writes, renames or erases a file of the directory.
std::string DirectoryState(const std::filesystem::path& directory) {
  std::string state;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code ignored;
    state += entries->path().filename().string();
    state += '\t' + std::to_string(static_cast<unsigned long long>(entries->file_size(ignored)));
    state += '\t' +
             std::to_string(static_cast<long long>(
                 entries->last_write_time(ignored).time_since_epoch().count())) +
             '\n';
  }
  return state;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

}  // namespace

WebFrontEnd::WebFrontEnd(std::filesystem::path driveC)
    : driveC_(std::move(driveC)),
      driveState_(DirectoryState(driveC_)),
      startMs_(PageNowMs()),
      yieldedAtMs_(startMs_) {}

void WebFrontEnd::WaitForKey(Machine& machine) {
  PersistDrive();
  TakeKeys(machine);
  if (!machine.KeyBufferEmpty()) return;
  Show(machine);
  TellWaiting(true);
  while (machine.KeyBufferEmpty()) {
    AwaitPageKeyEvent(blinking_ ? MsUntilBlinkChange(NowMs()) : -1);
    TakeKeys(machine);
    if (machine.KeyBufferEmpty()) Show(machine);
  }
  TellWaiting(false);
  yieldedAtMs_ = PageNowMs();
}

void WebFrontEnd::PollKeys(Machine& machine) {
  TakeKeys(machine);
  if (PageNowMs() - yieldedAtMs_ < kPollYieldMs) return;
  Show(machine);
  AwaitPage(0);
  yieldedAtMs_ = PageNowMs();
  TakeKeys(machine);
}

void WebFrontEnd::Delay(Machine& machine, int milliseconds) {
  const double end = PageNowMs() + milliseconds;
  Show(machine);
  for (double now = PageNowMs(); now < end; now = PageNowMs()) {
    const int remaining = static_cast<int>(end - now) + 1;
    AwaitPage(blinking_ ? std::min(remaining, MsUntilBlinkChange(NowMs())) : remaining);
    Show(machine);
  }
  yieldedAtMs_ = PageNowMs();
  TakeKeys(machine);
}

std::int64_t WebFrontEnd::NowMs() const {
  return static_cast<std::int64_t>(PageNowMs() - startMs_);
}

void WebFrontEnd::Bell(Machine&) {
  RingBell();
}

void WebFrontEnd::SpeakerChanged(Machine&, int hertz) {
  SetTone(hertz);
}

void WebFrontEnd::SpeakerSweep(Machine&, const ToneSweep& sweep) {
  std::vector<std::int32_t> ramps;
  ramps.reserve(sweep.ramps.size() * 4);
  for (const ToneRamp& ramp : sweep.ramps) {
    ramps.insert(ramps.end(), {ramp.fromHz, ramp.toHz, ramp.stepHz, ramp.stepMs});
  }
  PlaySweep(ramps);
}

void WebFrontEnd::PersistDrive() {
  std::string state = DirectoryState(driveC_);
  if (state == driveState_) return;
  PersistDrives();
  driveState_ = std::move(state);
}

void WebFrontEnd::Show(const Machine& machine) {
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
        return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
      });
  if (canvas == canvas_ && picture_.width == canvasWidth_) return;
  canvas_ = std::move(canvas);
  canvasWidth_ = picture_.width;
  ShowPicture(canvas_, picture_.width, picture_.height);
}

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
