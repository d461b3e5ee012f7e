// The signals that matter while the terminal is in raw mode. Ctrl-C and Ctrl-\ are keys then,
// not signals; what remains comes from outside: a window resize, a request to end (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT) and a crash. Resizes and ends are handed to the front end's input
// wait through a pipe, so that the program ends the ordinary way and releases what it holds; a
// crash restores the terminal in the handler itself and then lets the signal take its course.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::terminal {

class SignalBridge {
 public:
  // Installs the handlers; nullptr with the reason in error when that fails or when a bridge is
  // installed already.
  static std::unique_ptr<SignalBridge> Install(std::string& error);
  ~SignalBridge();  // the previous handlers again
  SignalBridge(const SignalBridge&) = delete;
  SignalBridge& operator=(const SignalBridge&) = delete;

  // Readable when a signal has arrived since the last Take.
  int WakeFd() const { return wakeRead_; }

  struct Arrived {
    bool resized = false;
    int endSignal = 0;  // 0 when no request to end has come
  };
  Arrived Take();

  // What a crash writes to the terminal, and the terminal mode it puts back. A second request to
  // end before the first has been acted on does the same and ends at once.
  void SetRestore(std::string_view sequence, const termios& mode);

 private:
  SignalBridge(int wakeRead, int wakeWrite) : wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}

  int wakeRead_;
  int wakeWrite_;
};

}  // namespace platform::terminal
