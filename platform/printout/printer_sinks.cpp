/*
 * Carries printer bytes to a shell command through a non-blocking pipe, and wraps sinks with
 * scripted status readings and with the recording of printouts. Bytes gather in pending_ until
 * kPrinterBufferBytes are there; Pass then hands over what the pipe takes, and fullSince_ holds
 * since when the sink has been full without progress. Stuck and Drain measure that time against
 * limitMs_. GiveUp closes the pipe for good, since started_ keeps Start from running a second
 * time. MakeRecordedPrinterSink stacks the layers, with the recorder outermost.
 */
#include "platform/printout/printer_sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>

namespace platform::printout {

namespace {

namespace status {
constexpr std::uint8_t kReady = 0xDF;
constexpr std::uint8_t kOffLine = 0xCF;
constexpr std::uint8_t kBiosReady = 0x90;
constexpr std::uint8_t kBiosBusy = 0x10;
constexpr std::uint8_t kBiosOffLine = 0x08;
}  // namespace status

// How long a look at the status of a full printer command waits for it to take bytes.
constexpr int kBusyCheckMs = 10;

// A write to a command that has ended raises SIGPIPE; it is held back for the write and taken
// off again, so that the program only sees the failed write.
class SigPipeBlock {
 public:
  SigPipeBlock() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    // SIGPIPE from a write goes to the writing thread, so blocking it in this thread is enough.
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
  }
  ~SigPipeBlock() {
    // The blocked signal is still pending here. It must be taken off before the old mask comes
    // back, or it would be delivered then and by default end the program.
    if (brokenPipe_) {
      const timespec noWait{0, 0};
      sigtimedwait(&pipeSet_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigPipeBlock(const SigPipeBlock&) = delete;
  SigPipeBlock& operator=(const SigPipeBlock&) = delete;
  void NoteBrokenPipe() { brokenPipe_ = true; }

 private:
  sigset_t pipeSet_{};
  sigset_t old_{};
  bool brokenPipe_ = false;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

// Names go before hex digits, and case does not matter: "DF", "df" and "0xDF" all give 0xDF. With
// two digits at most the value fits a byte. Blanks are not trimmed, so " ready" is refused.
std::optional<std::uint8_t> StatusReading(std::string_view reading) {
  struct Named {
    std::string_view name;
    std::uint8_t status;
  };
  static constexpr std::array<Named, 4> kNamed{{
      {"ready", 0xDF},
      {"offline", 0xCF},
      {"paperend", 0xEF},
      {"error", 0xF7},
  }};
  const std::string lower = Lower(reading);
  for (const Named& named : kNamed) {
    if (lower == named.name) return named.status;
  }
  std::string_view digits = lower;
  if (digits.starts_with("0x")) digits.remove_prefix(2);
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops at the first character that is no hex digit; "1g" would pass as 1 without the
  // check of the end.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

CommandPrinterSink::~CommandPrinterSink() {
  Finish();
}

void CommandPrinterSink::Start() {
  // Set before anything can fail: after a failed pipe or fork the sink stays off line instead of
  // trying again at each call.
  started_ = true;
  int fds[2];
  // Both ends close at exec, while the copy on standard input stays open. A command that inherited
  // the write end would hold its own input open and wait for an end that does not come.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (child == 0) {
    ::dup2(fds[0], STDIN_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    // What the command prints would disturb the screen of the terminal front end.
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  child_ = child;
  fd_ = fds[1];
  // The pipe is the printer's own buffer: as small as the sink's, so that a command that takes
  // nothing is soon noticed.
  ::fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(kPrinterBufferBytes));
  ::fcntl(fd_, F_SETFL, O_NONBLOCK);
}

bool CommandPrinterSink::Pass() {
  if (fd_ < 0) return false;
  SigPipeBlock block;
  std::size_t passed = 0;
  while (passed < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + passed, pending_.size() - passed);
    if (n > 0) {
      passed += static_cast<std::size_t>(n);
      // Progress restarts the busy time, even when the sink is still full afterwards.
      fullSince_.reset();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full pipe is no failure: the rest stays in pending_ and the result is still true.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EPIPE) block.NoteBrokenPipe();
    // GiveUp empties pending_, so the erase below must not be reached with the old count in
    // passed.
    GiveUp();
    return false;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(passed));
  // An earlier start is kept, so that the time without progress adds up over several calls.
  if (pending_.size() >= kPrinterBufferBytes && !fullSince_) fullSince_ = Clock::now();
  return true;
}

// True means that no bytes can be added now, either because the command is busy or because it was
// given up during this call.
bool CommandPrinterSink::Stuck() {
  if (pending_.size() < kPrinterBufferBytes) return false;
  if (!Pass()) return true;
  if (pending_.size() < kPrinterBufferBytes) return false;
  // A printer's busy time is real time: the command gets a moment to take bytes, also where the
  // program's own clock runs faster (the headless front end's passes at once).
  pollfd writable{fd_, POLLOUT, 0};
  if (::poll(&writable, 1, kBusyCheckMs) > 0 && Pass() && pending_.size() < kPrinterBufferBytes) {
    return false;
  }
  // With the pipe still open, the last Pass left the sink full and so set fullSince_. After a
  // give-up it is empty, and the test of fd_ keeps it from being read.
  if (fd_ >= 0 && Clock::now() - *fullSince_ >= limitMs_) GiveUp();
  return true;
}

// Looks every 10 ms without blocking, and at least once even when the deadline has passed. child_
// becomes -1 once the process is gone, so that no later signal goes to a process id that has been
// used again.
bool CommandPrinterSink::Reap(Clock::time_point deadline) {
  constexpr timespec kPollInterval{0, 10'000'000};
  while (true) {
    int status = 0;
    const pid_t reaped = ::waitpid(child_, &status, WNOHANG);
    if (reaped == child_ || (reaped < 0 && errno != EINTR)) {
      child_ = -1;
      return true;
    }
    // A signal while waiting asks for the program's end: it is not delayed further.
    if (Clock::now() >= deadline || ::nanosleep(&kPollInterval, nullptr) != 0) return false;
  }
}

// Drops the bytes not yet taken and ends the command in steps: end of input, SIGTERM, up to 200 ms
// of waiting, SIGKILL, up to 200 ms more. The pipe is closed even when there is no child left to
// end.
void CommandPrinterSink::GiveUp() {
  constexpr std::chrono::milliseconds kGrace{200};
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
  fullSince_.reset();
  if (child_ <= 0) return;
  ::kill(child_, SIGTERM);
  if (Reap(Clock::now() + kGrace)) return;
  ::kill(child_, SIGKILL);
  Reap(Clock::now() + kGrace);
}

CommandPrinterSink::Drained CommandPrinterSink::Drain() {
  // Time the sink has already been full counts towards the limit; otherwise the wait starts now.
  Clock::time_point progress = fullSince_.value_or(Clock::now());
  std::size_t left = pending_.size();
  while (Pass() && !pending_.empty()) {
    const Clock::time_point now = Clock::now();
    if (pending_.size() < left) {
      progress = now;
      left = pending_.size();
    }
    if (now - progress >= limitMs_) return Drained::kStuck;
    // Rounded up: with 0.4 ms left, a wait of 0 would make poll return at once and the loop spin
    // until the limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(progress + limitMs_ - now);
    pollfd writable{fd_, POLLOUT, 0};
    if (::poll(&writable, 1, static_cast<int>(wait.count())) < 0 && errno == EINTR) {
      return Drained::kInterrupted;
    }
  }
  return pending_.empty() ? Drained::kAll : Drained::kStuck;
}

// The command gets what is left and its end of input, and the print queue the time to take the
// whole stream; a command that takes nothing, or a program ended from outside, is not waited for.
void CommandPrinterSink::Finish() {
  if (child_ <= 0) return;
  // After Abandon the bytes left are not even offered to the command.
  if (abandoned_ || Drain() != Drained::kAll) {
    GiveUp();
    return;
  }
  ::close(fd_);
  fd_ = -1;
  // The pipe is closed first, because a command that reads to the end of its input would not
  // finish before that. One that outlasts the limit is left running, not killed.
  Reap(Clock::now() + limitMs_);
}

bool CommandPrinterSink::Writable() {
  if (!started_) Start();
  return fd_ >= 0;
}

// Takes the span whole or not at all, so pending_ can grow past kPrinterBufferBytes by the length
// of one call. Smaller amounts just gather until the sink is full or Flush is called. False can
// also mean that the command was given up while the bytes were being passed on.
bool CommandPrinterSink::Write(std::span<const std::uint8_t> bytes) {
  if (!Writable() || Stuck()) return false;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  return pending_.size() < kPrinterBufferBytes || Pass();
}

bool CommandPrinterSink::Flush() {
  if (!Writable()) return false;
  if (Drain() == Drained::kStuck) GiveUp();
  // A give-up inside Drain empties pending_ and so looks like kAll; the pipe tells the two apart.
  return Writable();
}

std::uint8_t CommandPrinterSink::PortStatus() {
  return Writable() && !Stuck() ? status::kReady : status::kOffLine;
}

std::uint8_t CommandPrinterSink::BiosStatus() {
  if (!Writable()) return status::kBiosOffLine;
  const bool busy = Stuck();
  // Asked again because Stuck may have just given the command up, which is off line and no longer
  // busy.
  if (!Writable()) return status::kBiosOffLine;
  return busy ? status::kBiosBusy : status::kBiosReady;
}

std::uint8_t ScriptedStatusSink::PortStatus() {
  if (next_ < statuses_.size()) return statuses_[next_++];
  return inner_->PortStatus();
}

// Splits at the commas and stops at the first bad reading: "ready,7F" gives DF and 7F. An empty
// item is refused as well, so "ready," fails at its second reading, while an empty list skips the
// loop and gets the message at the end.
std::optional<std::vector<std::uint8_t>> ParsePrinterStatusList(std::string_view list,
                                                                std::string& error) {
  std::vector<std::uint8_t> statuses;
  for (bool more = !list.empty(); more;) {
    const std::size_t comma = list.find(',');
    more = comma != std::string_view::npos;
    const std::string_view reading = list.substr(0, comma);
    const std::optional<std::uint8_t> status = StatusReading(reading);
    if (!status) {
      error = "--printer-status: \"" + std::string(reading) +
              "\" ist keiner von ready, offline, paperend, error oder einem Hex-Byte / is none of "
              "ready, offline, paperend, error or a hex byte";
      return std::nullopt;
    }
    statuses.push_back(*status);
    if (more) list.remove_prefix(comma + 1);
  }
  if (statuses.empty()) {
    error =
        "--printer-status braucht mindestens einen Wert / --printer-status needs at least one "
        "reading";
    return std::nullopt;
  }
  return statuses;
}

bool PictureRecordingSink::Write(std::span<const std::uint8_t> bytes) {
  // The inner sink comes first: refused bytes must not appear in a picture, and the recorder's
  // callback flushes the inner sink, which must already hold the end of the printout.
  if (!inner_->Write(bytes)) return false;
  recorder_.Take(bytes);
  return true;
}

std::filesystem::path PictureBase(const std::filesystem::path& rawFile) {
  std::filesystem::path base = rawFile;
  // Just the last extension goes: a.b.PRN gives a.b.
  base.replace_extension();
  return base;
}

std::unique_ptr<PrinterSink> MakeRecordedPrinterSink(const std::filesystem::path& file,
                                                     const std::string& command,
                                                     const std::vector<std::uint8_t>& statuses,
                                                     std::string& error) {
  std::shared_ptr<PrinterSink> sink;
  if (command.empty()) {
    sink = MakePrinterSink(file.string(), error);
  } else {
    sink = std::make_shared<CommandPrinterSink>(command);
  }
  if (!sink) return nullptr;
  // Lies under the recorder, which passes PortStatus on, so the readings still reach the caller.
  if (!statuses.empty()) sink = std::make_shared<ScriptedStatusSink>(sink, statuses);
  return std::make_unique<PictureRecordingSink>(sink, PictureBase(file));
}

}  // namespace platform::printout
