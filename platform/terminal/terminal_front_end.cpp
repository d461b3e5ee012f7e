#include "platform/terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/pc/speaker_indicator.h"
#include "platform/pc/text_pages.h"
#include "platform/terminal/chart_cells.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {
namespace {

using terminal::CursesScreen;
using terminal::Frame;
using terminal::PictureProtocol;
using terminal::SignalBridge;

constexpr std::uint8_t kCtrlC = 3;
constexpr int kEndedByCtrlC = 128 + SIGINT;
constexpr int kForever = -1;
constexpr std::u32string_view kHelpHint = U"F1: Hilfe";

// A copy of the graphics page, to tell whether the page has changed since it was last shown.
class PageCopy {
 public:
  bool Same(const GraphicsView& view) const {
    return view.width == width_ && view.height == height_ && view.palette == palette_ &&
           std::equal(view.pixels.begin(), view.pixels.end(), pixels_.begin(), pixels_.end());
  }
  void Take(const GraphicsView& view) {
    pixels_.assign(view.pixels.begin(), view.pixels.end());
    palette_ = view.palette;
    width_ = view.width;
    height_ = view.height;
  }
  void Forget() { width_ = -1; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::array<std::uint32_t, 16> palette_{};
  int width_ = -1;
  int height_ = -1;
};

// The graphics page as last scaled into the window: scaling is by far the most costly part of
// showing the screen, and pauses while a chart is shown (the printer's busy polls) show the
// same page many times.
class ScaledPage {
 public:
  explicit ScaledPage(terminal::ChartCells cells) : cells_(cells) {}

  const Frame& Of(const GraphicsView& view, int columns, int rows) {
    if (!page_.Same(view) || columns != columns_ || rows != rows_) {
      frame_ = terminal::ComposeGraphicsFrame(view, columns, rows, cells_);
      page_.Take(view);
      columns_ = columns;
      rows_ = rows;
    }
    return frame_;
  }

 private:
  terminal::ChartCells cells_;
  PageCopy page_;
  int columns_ = -1;
  int rows_ = -1;
  Frame frame_;
};

// The graphics page as a picture on the terminal, sent again only when the page or its place
// changes.
class PagePicture {
 public:
  explicit PagePicture(PictureProtocol protocol) : protocol_(protocol) {}
  bool On() const { return protocol_ != PictureProtocol::kBlocks; }
  bool Shown() const { return shown_; }
  bool KeepsLastRowFree() const { return protocol_ == PictureProtocol::kSixel; }

  // The bytes that show the page at the placement; empty when the terminal shows it already.
  std::string Update(const GraphicsView& view, const terminal::PicturePlacement& placement) {
    if (shown_ && page_.Same(view) && placement == placement_) return {};
    page_.Take(view);
    placement_ = placement;
    shown_ = true;
    if (protocol_ == PictureProtocol::kKitty) {
      return terminal::KittyDelete() +
             terminal::EncodeKitty(view, placement.columns, placement.rows);
    }
    // Whole bands: a partial band may still cover six rows of pixels on some terminals.
    const int height = placement.height - placement.height % kSixelBandRows;
    return terminal::EncodeSixel(terminal::ScalePage(view, placement.width, height).View());
  }

  // The screen is cleared: the picture must be sent again.
  void Forget() { shown_ = false; }

  // The bytes that take the picture away; the text screen must then be repainted.
  std::string Remove() {
    shown_ = false;
    page_.Forget();
    return protocol_ == PictureProtocol::kKitty ? terminal::KittyDelete() : std::string();
  }

 private:
  static constexpr int kSixelBandRows = 6;
  PictureProtocol protocol_;
  PageCopy page_;
  terminal::PicturePlacement placement_;
  bool shown_ = false;
};

class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd(std::unique_ptr<SignalBridge> signals, std::unique_ptr<CursesScreen> screen,
                   terminal::KeyDecoderOptions options, PictureProtocol pictures,
                   terminal::ChartCells chartCells, bool muted, std::string typedAhead,
                   std::string_view help)
      : signals_(std::move(signals)),
        screen_(std::move(screen)),
        options_(options),
        start_(std::chrono::steady_clock::now()),
        pending_(std::move(typedAhead)),
        scaledPage_(chartCells),
        picture_(pictures),
        muted_(muted),
        help_(help) {}

  ~TerminalFrontEnd() override {
    screen_.reset();
    if (!farewell_.empty()) std::fputs(farewell_.c_str(), stderr);
  }

  void WaitForKey(Machine& machine) override {
    Show(machine);
    while (Pump(machine, kForever) == 0) {
      if (inputClosed_ && pending_.empty()) EndForClosedInput();
      Show(machine);
    }
  }

  void PollKeys(Machine& machine) override { Pump(machine, 0); }

  void Delay(Machine& machine, int milliseconds) override {
    const std::int64_t deadline = NowMs() + std::max(milliseconds, 0);
    Show(machine);
    for (std::int64_t now = NowMs(); now < deadline; now = NowMs()) {
      Pump(machine, static_cast<int>(deadline - now));
      Show(machine);
    }
  }

  std::int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  void Bell(Machine&) override {
    speaker_.BellRung(NowMs());
    if (!muted_) screen_->Bell();
  }

  // A terminal cannot play the speaker's tones: they are shown.
  void SpeakerChanged(Machine&, int hertz) override { speaker_.ToneChanged(hertz); }
  void SpeakerSweep(Machine&, const ToneSweep& sweep) override {
    speaker_.SweepStarted(sweep.name);
  }

 private:
  bool BlinkShown() const { return TextBlinkOn(NowMs()); }

  // Waits up to timeoutMs (kForever: until something happens) for input or a signal, and pushes
  // the keys that arrived. Wakes early for the blink phase and the Esc delay.
  int Pump(Machine& machine, int timeoutMs) {
    const std::int64_t now = NowMs();
    int timeout = timeoutMs;
    const auto atMost = [&timeout](std::int64_t ms) {
      const int bounded = static_cast<int>(std::max<std::int64_t>(ms, 0));
      timeout = timeout < 0 ? bounded : std::min(timeout, bounded);
    };
    if (blinking_) atMost(kTextBlinkHalfMs - now % kTextBlinkHalfMs);
    if (!pending_.empty()) atMost(pendingSinceMs_ + terminal::kEscDelayMs - now);
    // Counted from the indicator as drawn: a flash that has ended since must still be taken away.
    if (const int change = speaker_.MsUntilChange(speakerShownAtMs_); change >= 0) {
      atMost(speakerShownAtMs_ + change - now);
    }

    std::array<pollfd, 2> fds = {
        {{inputClosed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {signals_->WakeFd(), POLLIN, 0}}};
    poll(fds.data(), fds.size(), timeout);
    HandleSignals();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) ReadInput();
    return PushDecodedKeys(machine);
  }

  void HandleSignals() {
    const SignalBridge::Arrived arrived = signals_->Take();
    if (arrived.endSignal != 0) throw ProgramExit{128 + arrived.endSignal};
    if (arrived.resized) {
      screen_->Resize();
      shown_ = Frame();
      picture_.Forget();
    }
  }

  void ReadInput() {
    std::array<char, 256> buffer{};
    const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n > 0) {
      pending_.append(buffer.data(), static_cast<std::size_t>(n));
      pendingSinceMs_ = NowMs();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputClosed_ = true;
    }
  }

  int PushDecodedKeys(Machine& machine) {
    if (pending_.empty()) return 0;
    const bool escDelayOver = inputClosed_ || NowMs() - pendingSinceMs_ >= terminal::kEscDelayMs;
    const terminal::DecodedInput decoded =
        terminal::DecodeTerminalInput(pending_, escDelayOver, options_);
    pending_.erase(0, decoded.consumed);
    int pushed = 0;
    for (const KeyPress& key : decoded.keys) {
      // While the window is too small to show the screen, the player cannot see what a key
      // would do: the keys go nowhere, but Ctrl-C and q end the program, as the notice says.
      if (tooSmall_) {
        EndIfAskedWhileTooSmall(key);
        continue;
      }
      // The help is the front end's own: F1 and the keys that turn its pages go nowhere else.
      if (pages_) {
        TurnPage(key);
        continue;
      }
      if (IsHelpKey(key) && !help_.empty()) {
        pages_.emplace(help_, kHelpFooter);
        page_ = 0;
        continue;
      }
      machine.PushKey(key);
      ++pushed;
    }
    return pushed;
  }

  // Brings the terminal up to date with what the emulated PC shows.
  void Show(Machine& machine) {
    const int columns = screen_->Columns();
    const int rows = screen_->Rows();
    Frame next;
    terminal::Cursor cursor;
    blinking_ = false;
    bool picture = false;
    terminal::ScreenArea area;
    terminal::PicturePlacement placement;
    if (!pages_ && machine.Display() == DisplayKind::kGraphics) {
      tooSmall_ = columns < terminal::kMinGraphicsColumns || rows < terminal::kMinGraphicsRows;
      picture = picture_.On() && !tooSmall_;
      if (picture) {
        // Blanks under the picture, so that nothing of the text screen shows through.
        next = Frame(columns, rows);
        placement =
            terminal::PlacePicture(columns, rows, screen_->CellSize(), picture_.KeepsLastRowFree());
        area = {placement.column, placement.row, placement.columns, placement.rows};
      } else {
        next = tooSmall_
                   ? terminal::ComposeTooSmallFrame(columns, rows, terminal::kMinGraphicsColumns,
                                                    terminal::kMinGraphicsRows, screen_->Utf8())
                   : scaledPage_.Of(machine.GraphicsScreen(), columns, rows);
        area = terminal::GraphicsScreenArea(columns, rows);
      }
    } else {
      const TextScreenView view = pages_ ? pages_->Page(page_) : machine.TextScreen();
      tooSmall_ = !terminal::TextScreenFits(view, columns, rows);
      if (tooSmall_) {
        next =
            terminal::ComposeTooSmallFrame(columns, rows, view.columns, kTextRows, screen_->Utf8());
      } else {
        next = terminal::ComposeTextFrame(view, columns, rows, BlinkShown());
        cursor = terminal::TextCursor(view, columns, rows);
        blinking_ = ScreenHasBlinkingCells(view);
        area = terminal::TextScreenArea(view, columns, rows);
      }
    }
    speakerShownAtMs_ = NowMs();
    if (!tooSmall_) {
      terminal::PutSpeakerIndicator(next, area, SpeakerText(speakerShownAtMs_));
      if (!help_.empty() && !pages_) terminal::PutHelpHint(next, area, kHelpHint);
    }
    if (!picture && picture_.Shown()) RemovePicture();
    for (std::size_t i : terminal::ChangedCells(shown_, next)) {
      screen_->Put(static_cast<int>(i) % columns, static_cast<int>(i) / columns, next.cells[i]);
    }
    screen_->Update(cursor);
    shown_ = std::move(next);
    if (picture) ShowPicture(machine.GraphicsScreen(), placement);
  }

  void ShowPicture(const GraphicsView& view, const terminal::PicturePlacement& placement) {
    const std::string bytes = picture_.Update(view, placement);
    if (!bytes.empty()) screen_->WriteAt(placement.column, placement.row, bytes);
  }

  // The indicator's text; its note sign as an asterisk where the locale has no such sign.
  std::u32string SpeakerText(std::int64_t nowMs) const {
    std::u32string text(speaker_.TextAt(nowMs));
    if (!text.empty() && !screen_->CanShow(text.front())) text.front() = U'*';
    return text;
  }

  // The picture goes, and the whole screen is drawn again over it.
  void RemovePicture() {
    const std::string bytes = picture_.Remove();
    if (!bytes.empty()) screen_->WriteAt(0, 0, bytes);
    screen_->Repaint();
    shown_ = Frame();
  }

  // The next page of the help, or back to the program after its last page or on Esc or F1.
  void TurnPage(const KeyPress& key) {
    if (ClosesPages(key) || page_ + 1 >= pages_->Count()) {
      pages_.reset();
    } else {
      ++page_;
    }
  }

  void EndIfAskedWhileTooSmall(const KeyPress& key) {
    const bool ctrlC = key.ascii == kCtrlC;
    if (!ctrlC && key.ascii != 'q' && key.ascii != 'Q') return;
    farewell_ =
        "Das Fenster war zu klein für den Bildschirm, das Programm wurde beendet. / The window "
        "was too small for the screen, and the program was ended.\n";
    // Ctrl-C ends as its signal would in a terminal that is not in raw mode. The screen behind
    // the notice was never seen: it is not the program's last word.
    throw ProgramExit{ctrlC ? kEndedByCtrlC : 0, true};
  }

  [[noreturn]] void EndForClosedInput() {
    farewell_ =
        "Das Terminal wurde geschlossen: es kommen keine Tasten mehr, das Programm endet. / The "
        "terminal has closed: no more keys can come, so the program ends.\n";
    throw ProgramExit{1};
  }

  // Destroyed in reverse order: the screen is given back before the signal handlers go.
  std::unique_ptr<SignalBridge> signals_;
  std::unique_ptr<CursesScreen> screen_;
  terminal::KeyDecoderOptions options_;
  std::chrono::steady_clock::time_point start_;
  std::string pending_;  // bytes received and not yet decoded
  std::int64_t pendingSinceMs_ = 0;
  Frame shown_;
  ScaledPage scaledPage_;
  PagePicture picture_;
  bool blinking_ = false;
  bool tooSmall_ = false;
  bool inputClosed_ = false;
  bool muted_;
  std::string_view help_;
  std::optional<TextPages> pages_;  // the help, shown in place of the PC's screen
  int page_ = 0;
  SpeakerIndicator speaker_;
  std::int64_t speakerShownAtMs_ = 0;
  std::string farewell_;
};

constexpr int kDeviceAttributesWaitMs = 200;

// Asks the terminal for its primary device attributes and waits a short while for the reply.
// Keys typed meanwhile are kept in typedAhead.
std::string AskDeviceAttributes(std::string& typedAhead) {
  const std::string_view query = terminal::kDeviceAttributesQuery;
  if (write(STDOUT_FILENO, query.data(), query.size()) != static_cast<ssize_t>(query.size()))
    return {};
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeviceAttributesWaitMs);
  for (;;) {
    if (auto reply = terminal::TakeDeviceAttributes(typedAhead)) return *reply;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0) return {};
    std::array<char, 256> buffer{};
    const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n <= 0) return {};
    typedAhead.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

bool IsRxvt(const char* term) {
  return term != nullptr && std::string_view(term).starts_with("rxvt");
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(bool muted, std::string& error,
                                               std::string_view help) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error =
        "Standardein- und -ausgabe sind kein Terminal / standard input and output are not a "
        "terminal";
    return nullptr;
  }
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) {
    error = "der Modus des Terminals ist nicht lesbar / the terminal's mode cannot be read";
    return nullptr;
  }
  auto signals = SignalBridge::Install(error);
  if (!signals) return nullptr;
  auto screen = CursesScreen::Open(error);
  if (!screen) return nullptr;
  signals->SetRestore(screen->RestoreSequence(), original);
  terminal::KeyDecoderOptions options;
  options.utf8 = screen->Utf8();
  options.rxvtFunctionKeys = IsRxvt(std::getenv("TERM"));
  std::string typedAhead;
  const terminal::PictureEnvironment environment = terminal::ReadPictureEnvironment();
  const PictureProtocol pictures = terminal::ChoosePictureProtocol(
      environment, [&typedAhead] { return AskDeviceAttributes(typedAhead); });
  const terminal::ChartCells chartCells =
      terminal::ChooseChartCells(environment, [&screen](char32_t c) { return screen->CanShow(c); });
  return std::make_unique<TerminalFrontEnd>(std::move(signals), std::move(screen), options,
                                            pictures, chartCells, muted, std::move(typedAhead),
                                            help);
}

}  // namespace platform
