/*
 * Turns resizes and requests to end into flags plus a byte in a pipe that an input wait can watch,
 * and puts the terminal back when a crash comes. The handlers and the bridge share one file-level
 * state, so one bridge at a time can be installed. Install resets that state before the handlers
 * go in, SetRestore supplies what to put back, Take collects what has arrived, and the destructor
 * returns the former handlers before it closes the pipe.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform::terminal {
namespace {

constexpr std::array kResizeSignals = {SIGWINCH};
constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A signal handler can reach nothing but file-level state; this is all of it, written before
// the handlers are installed or with plain stores they can read at any moment.
struct HandlerState {
  int wakeWrite = -1;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t endSignal = 0;
  std::array<char, 512> restore{};
  volatile std::sig_atomic_t restoreLength = 0;
  termios mode{};
  volatile std::sig_atomic_t haveMode = 0;
  std::array<struct sigaction, NSIG> previous{};
  bool installed = false;
};
HandlerState gState;

// A handler can interrupt code that is about to read errno, so errno is kept. A write that fails
// because the pipe is full loses nothing: the unread bytes already wake the reader.
void Wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gState.wakeWrite, &byte, 1);
  errno = saved;
}

// Only async-signal-safe calls: write and tcsetattr.
void RestoreTerminal() {
  const int saved = errno;
  if (gState.restoreLength > 0) {
    [[maybe_unused]] const ssize_t n =
        write(STDOUT_FILENO, gState.restore.data(), static_cast<std::size_t>(gState.restoreLength));
  }
  if (gState.haveMode != 0) tcsetattr(STDIN_FILENO, TCSANOW, &gState.mode);
  errno = saved;
}

// Hands the signal on to whoever had it before (the default action, or a sanitizer's report).
void PassOn(int signal) {
  // The former action must be back before raise, or the signal would return to this handler. It is
  // blocked while its handler runs, so the raised one is delivered when the handler returns.
  sigaction(signal, &gState.previous[static_cast<std::size_t>(signal)], nullptr);
  raise(signal);
}

void OnResize(int) {
  gState.resized = 1;
  Wake();
}

void OnEnd(int signal) {
  // Only Install clears endSignal, so a second request comes here even after Take has reported the
  // first.
  if (gState.endSignal != 0) {
    RestoreTerminal();
    PassOn(signal);
    return;
  }
  gState.endSignal = signal;
  Wake();
}

void OnCrash(int signal) {
  RestoreTerminal();
  PassOn(signal);
}

template <std::size_t N>
void InstallAll(const std::array<int, N>& signals, void (*handler)(int)) {
  for (int signal : signals) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted calls that can be restarted resume instead of failing with EINTR; the pipe
    // carries the news.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &gState.previous[static_cast<std::size_t>(signal)]);
  }
}

template <std::size_t N>
void RestoreAll(const std::array<int, N>& signals) {
  for (int signal : signals) {
    sigaction(signal, &gState.previous[static_cast<std::size_t>(signal)], nullptr);
  }
}

}  // namespace

std::unique_ptr<SignalBridge> SignalBridge::Install(std::string& error) {
  if (gState.installed) {
    error =
        "das Terminal wird schon von einer anderen Oberfläche benutzt / the terminal is in use "
        "by another front end";
    return nullptr;
  }
  std::array<int, 2> fds{};
  // Non-blocking on both ends: a handler must not hang on a full pipe, and the drain in Take must
  // end on an empty one.
  if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("keine Pipe möglich / cannot create a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  gState.wakeWrite = fds[1];
  gState.resized = 0;
  // A value left from an earlier bridge would make the first request count as the second.
  gState.endSignal = 0;
  gState.restoreLength = 0;
  gState.haveMode = 0;
  gState.installed = true;
  InstallAll(kResizeSignals, OnResize);
  InstallAll(kEndSignals, OnEnd);
  InstallAll(kCrashSignals, OnCrash);
  return std::unique_ptr<SignalBridge>(new SignalBridge(fds[0], fds[1]));
}

SignalBridge::~SignalBridge() {
  // The handlers go before the pipe is closed, or a late signal could write to a closed or reused
  // descriptor.
  RestoreAll(kCrashSignals);
  RestoreAll(kEndSignals);
  RestoreAll(kResizeSignals);
  gState.restoreLength = 0;
  gState.haveMode = 0;
  gState.wakeWrite = -1;
  gState.installed = false;
  close(wakeRead_);
  close(wakeWrite_);
}

SignalBridge::Arrived SignalBridge::Take() {
  std::array<char, 64> drain{};
  // Drains before reading the flags: a signal that comes after the drain leaves its byte for the
  // next wait. The other way round, the byte could be swallowed with its flag unseen.
  while (read(wakeRead_, drain.data(), drain.size()) > 0) {
  }
  Arrived arrived;
  if (gState.resized != 0) {
    gState.resized = 0;
    arrived.resized = true;
  }
  arrived.endSignal = gState.endSignal;
  return arrived;
}

void SignalBridge::SetRestore(std::string_view sequence, const termios& mode) {
  // Length 0 while the buffer changes keeps a crash from writing a half-copied sequence; the real
  // length is stored last. Sequences over 512 bytes are cut.
  gState.restoreLength = 0;
  const std::size_t length = std::min(sequence.size(), gState.restore.size());
  std::copy_n(sequence.begin(), length, gState.restore.begin());
  gState.mode = mode;
  gState.haveMode = 1;
  gState.restoreLength = static_cast<std::sig_atomic_t>(length);
}

}  // namespace platform::terminal
