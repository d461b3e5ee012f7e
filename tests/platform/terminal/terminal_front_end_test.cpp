// The terminal front end on a real pseudo terminal: each test runs the front end in a child
// process whose controlling terminal is a fresh pty, types into the pty's master side and reads
// what the child draws and reports.
#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Upper limit for each single wait in PtyChild. WaitForOutput, WaitForReport and WaitForExit each
// start a fresh deadline, so a test with several waits may run longer than this before it fails.
constexpr int kTimeoutMs = 10000;

// An 80 x 25 colour text screen and a key buffer.
class FakeMachine final : public Machine {
 public:
  FakeMachine() : video_(kVideoBytes) {
    // A cell is two bytes, the character first and its attribute second. 0x07 is the PC's usual
    // light grey on black.
    for (std::size_t i = 0; i < video_.size(); i += 2) {
      video_[i] = ' ';
      video_[i + 1] = 0x07;
    }
  }
  // Stores the bytes as they are, so the caller passes code page 437, not UTF-8. Write(2, 1, ...)
  // begins at byte (1 * 80 + 2) * 2 = 164. Text that passes column 79 goes on in the next row, and
  // nothing checks the end of the screen, so the caller keeps it inside.
  void Write(int column, int row, std::string_view cp437, std::uint8_t attribute) {
    for (char c : cp437) {
      const auto at = static_cast<std::size_t>((row * kTextColumns + column++) * 2);
      video_[at] = static_cast<std::uint8_t>(c);
      video_[at + 1] = attribute;
    }
  }
  void ShowCursor(int column, int row) {
    cursorVisible_ = true;
    cursorColumn_ = column;
    cursorRow_ = row;
  }
  // Takes the oldest key first. On an empty buffer it returns false and leaves key as it was.
  bool PopKey(KeyPress& key) {
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
  }

  // A graphics page of white with a red line across, in place of the text screen.
  void ShowGraphics(bool on) {
    graphics_ = on;
    // The page holds one colour index per pixel. It is refilled whichever way the switch goes,
    // while the text cells stay untouched, so ShowGraphics(false) brings the earlier text back.
    page_.assign(static_cast<std::size_t>(kPageWidth) * kPageHeight, 15);
    // 640 * 480 / 2 = 153600 is the first pixel of row 240, so the line is exactly one full row.
    std::fill_n(page_.begin() + kPageWidth * kPageHeight / 2, kPageWidth, 4);
  }

  DisplayKind Display() const override {
    return graphics_ ? DisplayKind::kGraphics : DisplayKind::kText;
  }
  TextScreenView TextScreen() const override {
    TextScreenView view;
    view.columns = kTextColumns;
    view.cells = video_;
    view.cursorVisible = cursorVisible_;
    view.cursorColumn = cursorColumn_;
    view.cursorRow = cursorRow_;
    view.cursorStart = cursorVisible_ ? 2 : 16;
    view.cursorEnd = cursorVisible_ ? 10 : 0;
    return view;
  }
  GraphicsView GraphicsScreen() const override {
    GraphicsView view{kPageWidth, kPageHeight, page_, {}, {}};
    // Only the two colours the page uses are set. The sixel test depends on this red: 0xAA is 170
    // of 255, or 67 percent.
    view.palette[4] = 0xAA0000;
    view.palette[15] = 0xFFFFFF;
    return view;
  }
  void PushKey(KeyPress key) override { keys_.push_back(key); }
  bool KeyBufferEmpty() const override { return keys_.empty(); }
  void PressPrintScreen() override {}
  const std::vector<SpeakerEvent>& SpeakerTimeline() const override { return timeline_; }

 private:
  static constexpr int kPageWidth = 640;
  static constexpr int kPageHeight = 480;
  std::vector<std::uint8_t> video_;
  std::vector<std::uint8_t> page_;
  bool graphics_ = false;
  bool cursorVisible_ = false;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  std::deque<KeyPress> keys_;
  std::vector<SpeakerEvent> timeline_;
};

// What the child tells the test, one line at a time.
void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
}

// Gives both codes in decimal, ASCII first: q is "113,16". Keys without a character have 0 in
// front, such as F4 with "0,62".
std::string KeyLine(const KeyPress& key) {
  return std::to_string(key.ascii) + "," + std::to_string(key.scan);
}

// The child's program: a screen that says BEREIT in a frame, with umlauts and Phi.
FakeMachine ReadyScreen() {
  FakeMachine machine;
  // These are code page 437 bytes. The tests look for them as "╔═╗ äöü Φ" under UTF-8 and as line
  // drawing plus "aou F" in the C locale.
  machine.Write(2, 1, "BEREIT \xC9\xCD\xBB \x84\x94\x81 \xE8", 0x1E);
  return machine;
}

// Reports keys until q, and the exit code when the program is ended from outside. Each key
// other than q is then passed to onKey; `help` is the program's help text.
using KeyAction = std::function<void(FakeMachine&, const KeyPress&)>;
// The result becomes the child's exit code: 0 after q, 3 when no front end could be made,
// otherwise the code carried by ProgramExit. The front end is a local object, so it is destroyed
// on each of these ways out, before PtyChild calls _exit.
int ReportKeysUntilQ(int report, FakeMachine& machine, const KeyAction& onKey = {},
                     const std::string& help = {}) {
  std::string error;
  auto frontEnd = MakeTerminalFrontEnd(false, error, help);
  if (!frontEnd) {
    Report(report, "error " + error);
    return 3;
  }
  try {
    while (true) {
      frontEnd->WaitForKey(machine);
      KeyPress key;
      // One wait may leave several keys in the buffer, so it is emptied before waiting again.
      // After q the remaining keys are dropped unreported.
      while (machine.PopKey(key)) {
        Report(report, KeyLine(key));
        if (key.ascii == 'q') return 0;
        if (onKey) onKey(machine, key);
      }
    }
  } catch (const ProgramExit& exit) {
    return exit.exitCode;
  }
}

// Runs a body in a forked child on its own pty and watches it from the parent. Screen output comes
// through the master side and reports through a separate pipe, so the two never mix. The parent
// reads both only while one of the waiting methods or Reports runs. It also keeps the slave side
// open, which lets Mode read the terminal's settings after the child has gone.
class PtyChild {
 public:
  using Body = std::function<int(int report)>;

  // If openpty, pipe or fork fails, pid_ stays at -1 and Started returns false. The window of 100
  // x 30 leaves a margin around the 80 x 25 screen, which the tests for the help hint and the
  // speaker indicator need.
  explicit PtyChild(const Body& body, const char* locale = "C.UTF-8") {
    constexpr int columns = 100;
    constexpr int rows = 30;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    // Read before the fork, so this is the mode from before the front end could change it, the
    // reference for ExpectModeRestored.
    tcgetattr(slave_, &initialMode_);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      // If the child kept its copy of the master, CloseTerminal in the parent would not close the
      // last one and no hang-up would happen.
      close(master_);
      // A process can only take a controlling terminal as the leader of a session that has none
      // yet, so setsid must come before TIOCSCTTY. The controlling terminal is what brings the
      // child SIGHUP and the signal for a changed window size.
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave_, fd);
      close(slave_);
      // The tests compare literal escape sequences, so the terminal type and the locale must not
      // depend on the environment the tests are started from.
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", locale, 1);
      // Programs that honour LINES and COLUMNS prefer them to the pty's real size, and Resize
      // would then go unnoticed.
      unsetenv("LINES");
      unsetenv("COLUMNS");
      const int code = body(fds[1]);
      close(fds[1]);
      // _exit rather than exit or return: the child is a copy of the test program and must neither
      // run its exit handlers, nor flush stdio buffers inherited from the parent, nor go on with
      // the remaining tests.
      _exit(code);
    }
    close(fds[1]);
    report_ = fds[0];
    // ReadReports reads until nothing is left; with a blocking pipe it would hang there as long as
    // the child lives.
    fcntl(report_, F_SETFL, O_NONBLOCK);
  }

  ~PtyChild() {
    // A failed ASSERT leaves the test early with the child still running, so it is killed and
    // reaped here. Once status_ is set the child has been reaped, and its process number may
    // belong to another process.
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_}) {
      if (fd >= 0) close(fd);
    }
  }

  // Tests assert this before anything else, because Pid would be -1 otherwise, and kill with -1
  // addresses all processes the user may signal.
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The bytes pass through the terminal's line discipline like real typing. \x03 therefore arrives
  // as a key only while the child has signal keys switched off.
  void Type(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
  }

  // Waits until the child has drawn text since the last mark.
  bool WaitForOutput(std::string_view text) {
    // Searches everything collected since the mark on each round, not just the newest piece, so
    // text split over two reads is still found. The match is on raw bytes, escape sequences
    // included.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (output_.find(text, mark_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Drain(50);
    }
    return true;
  }
  // Marks the end of what has been read so far. Output the child has already written but the
  // parent has not yet drained counts as after the mark.
  void Mark() { mark_ = output_.size(); }
  std::string OutputSinceMark() const { return output_.substr(mark_); }
  const std::string& Output() const { return output_; }

  // Waits until the child has reported a line that begins with prefix.
  bool WaitForReport(std::string_view prefix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (true) {
      ReadReports();
      // Looks through all reports since the start, because Mark applies to screen output only. A
      // prefix that was reported earlier matches at once.
      for (const std::string& line : reports_) {
        if (line.starts_with(prefix)) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Keeps the screen output flowing during the wait; a child blocked on a full pty could never
      // get to its report.
      Drain(20);
    }
  }

  // Waits for the end of the child; its wait status, or -1 when it did not end in time.
  int WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (status_ < 0 && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // Keeps the raw wait status, to be taken apart with WIFEXITED and its relatives. Draining
      // between the polls lets a child finish that still has a last screen to write. A second call
      // finds status_ set and returns the same value.
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
      Drain(20);
    }
    // Picks up what the child wrote between the last drain and its end, typically the sequences
    // that restore the terminal.
    Drain(0);
    ReadReports();
    return status_;
  }

  const std::vector<std::string>& Reports() {
    ReadReports();
    return reports_;
  }

  termios InitialMode() const { return initialMode_; }
  termios Mode() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }

  // Hangs up: the terminal's window goes away.
  void CloseTerminal() {
    close(master_);
    // Keeps the destructor from closing the same number twice. It also makes Drain harmless
    // afterwards: poll ignores a negative descriptor and merely waits out its timeout.
    master_ = -1;
  }

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // Setting a new size makes the kernel send SIGWINCH to the terminal's foreground process
    // group, as a real window does when it is resized.
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // User and system CPU time of the child in clock ticks.
  long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field of the stat line is the command name in parentheses, which may itself
    // contain spaces or parentheses. Cutting two characters after the last ')' lands on field 3,
    // so the loop counts from 3 and finds user time in field 14 and system time in field 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  }

 private:
  // The timeout applies to the first piece only. After that the loop takes what is already there
  // without waiting, so a call can return soon after output starts.
  void Drain(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
      timeoutMs = 0;
    }
  }

  void ReadReports() {
    char buffer[1024];
    ssize_t n;
    // The loop ends on -1 when the pipe is empty for now and on 0 when the child has closed its
    // end. An unfinished line stays in reportText_ until its newline arrives.
    while ((n = read(report_, buffer, sizeof buffer)) > 0) {
      reportText_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t end;
    while ((end = reportText_.find('\n')) != std::string::npos) {
      reports_.push_back(reportText_.substr(0, end));
      reportText_.erase(0, end + 1);
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int report_ = -1;
  pid_t pid_ = -1;
  // Negative until the child has been reaped, then its raw wait status.
  int status_ = -1;
  termios initialMode_{};
  std::string output_;
  std::size_t mark_ = 0;
  std::string reportText_;
  std::vector<std::string> reports_;
};

// xterm's private mode 1049 switches to the alternate screen and back. The second sequence is the
// sign that the user's earlier screen is shown again.
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// Compares only the flags a full-screen program usually changes: line editing, echo, signal keys,
// carriage return translation, flow control and output processing. Call it after WaitForExit, when
// the child can no longer alter the mode.
void ExpectModeRestored(const PtyChild& child) {
  const termios before = child.InitialMode();
  const termios after = child.Mode();
  const tcflag_t local = ICANON | ECHO | ISIG | IEXTEN;
  EXPECT_EQ(after.c_lflag & local, before.c_lflag & local);
  EXPECT_EQ(after.c_iflag & (ICRNL | IXON), before.c_iflag & (ICRNL | IXON));
  EXPECT_EQ(after.c_oflag & OPOST, before.c_oflag & OPOST);
}

TEST(TerminalFrontEnd, ShowsTheScreenAndDeliversKeysWithTheirPcCodes) {
  PtyChild child([](int report) {
    FakeMachine machine = ReadyScreen();
    machine.ShowCursor(10, 5);
    return ReportKeysUntilQ(report, machine);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("BEREIT ╔═╗ äöü Φ")) << child.Output();
  EXPECT_NE(child.Output().find(kEnterAlternateScreen), std::string::npos);
  // The cursor's shape may follow the screen in a later write.
  EXPECT_TRUE(child.WaitForOutput("\x1b[1 q")) << "no block cursor";
  child.Type("\x1bOS");    // F4
  child.Type("\x1bh");     // Alt-H
  child.Type("\x03\x18");  // Ctrl-C and Ctrl-X are keys, not signals
  child.Type("\x7f");      // Backspace
  child.Type("\xc3\xa4");  // ä
  child.Type("\x1b");      // a lone Esc, alone long enough
  // Esc also begins the sequences of other keys. Without the pause, Esc and q would arrive
  // together and look like Alt-Q.
  std::this_thread::sleep_for(200ms);
  child.Type("q");
  const int status = child.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // In the order typed. F4 and Alt-H have no character, so their first number is 0. The two UTF-8
  // bytes of ä become the single code page 437 code 132, which is 0x84.
  EXPECT_EQ(child.Reports(), (std::vector<std::string>{"0,62", "0,35", "3,46", "24,45", "8,14",
                                                       "132,40", "27,1", "113,16"}));
  EXPECT_NE(child.Output().rfind(kLeaveAlternateScreen), std::string::npos);
  ExpectModeRestored(child);
}

TEST(TerminalFrontEnd, ATerminalThatAnswersWithSixelShowsTheChartAsAPicture) {
  PtyChild child([](int report) {
    FakeMachine machine = ReadyScreen();
    // g switches to the picture and any other key switches back to text, so t below returns to the
    // text screen.
    return ReportKeysUntilQ(report, machine, [](FakeMachine& shown, const KeyPress& key) {
      shown.ShowGraphics(key.ascii == 'g');
    });
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("\x1b[c")) << "no device attributes query";
  // The reply to the query lists the terminal's abilities, and 4 among them means sixel. It comes
  // over the same line as the keys, so the x in front must be kept and delivered: it is the first
  // report, "120,45".
  child.Type("x\x1b[?62;4c");  // a key typed before the reply
  ASSERT_TRUE(child.WaitForOutput("BEREIT"));
  child.Mark();
  child.Type("g");
  ASSERT_TRUE(child.WaitForOutput("\x1bP0;1;0q")) << "no sixel picture";
  // Defines colour 4 as RGB in percent: 0xAA of 0xFF is 170 / 255, rounded to 67.
  ASSERT_TRUE(child.WaitForOutput("#4;2;67;0;0")) << "no red in the picture";
  // BEREIT was already drawn at the start; without a new mark the next wait would be met by that
  // old output.
  child.Mark();
  child.Type("t");
  EXPECT_TRUE(child.WaitForOutput("BEREIT")) << "the text screen is not drawn again";
  child.Type("q");
  const int status = child.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.Reports(), (std::vector<std::string>{"120,45", "103,34", "116,20", "113,16"}));
}

TEST(TerminalFrontEnd, WithoutUtf8FramesUseTheTerminalsLineDrawing) {
  PtyChild child(
      [](int report) {
        FakeMachine machine = ReadyScreen();
        return ReportKeysUntilQ(report, machine);
      },
      "C");
  ASSERT_TRUE(child.Started());
  // Umlauts lose their dots and Phi becomes F, since the C locale has no such characters.
  ASSERT_TRUE(child.WaitForOutput(" aou F")) << child.Output();
  // xterm's line drawing set is switched on by ESC ( 0: l q k are the corners and the line.
  const std::string& shown = child.Output();
  EXPECT_NE(shown.find("\x1b(0"), std::string::npos);
  // ESC ( B switches back to ASCII directly after the corner; otherwise the letters that follow
  // would appear as line pieces too.
  EXPECT_NE(shown.find("lqk\x1b(B"), std::string::npos);
  // The UTF-8 forms of the double frame characters begin with these two bytes; ╔ is E2 95 94.
  EXPECT_EQ(shown.find("\xe2\x95"), std::string::npos) << "UTF-8 frames in a C locale";
  child.Type("q");
  ASSERT_TRUE(WIFEXITED(child.WaitForExit()));
}

TEST(TerminalFrontEnd, EndsTheProgramAndRestoresTheTerminalOnARequestToEnd) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    PtyChild child([](int report) {
      FakeMachine machine = ReadyScreen();
      return ReportKeysUntilQ(report, machine);
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForOutput("BEREIT"));
    child.Mark();
    kill(child.Pid(), signal);
    const int status = child.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // The child must end by exiting, not by dying of the signal. The code follows the shell's
    // convention: SIGTERM, number 15, gives 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_NE(child.OutputSinceMark().find(kLeaveAlternateScreen), std::string::npos);
    ExpectModeRestored(child);
  }
}

TEST(TerminalFrontEnd, ASecondRequestToEndEndsABusyProgramAtOnce) {
  PtyChild child([](int report) {
    FakeMachine machine = ReadyScreen();
    std::string error;
    auto frontEnd = MakeTerminalFrontEnd(false, error);
    if (!frontEnd) return 3;
    // Gives the front end a turn to put up the screen. After it the child never calls the front
    // end again, so the first request finds no call that could end the program.
    frontEnd->Delay(machine, 0);
    Report(report, "busy");
    while (true) std::this_thread::sleep_for(10ms);  // never waits for a key again
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForReport("busy"));
  child.Mark();
  kill(child.Pid(), SIGTERM);
  // Equal signals do not queue: a second SIGTERM sent while the first is still pending would merge
  // with it and count as one.
  std::this_thread::sleep_for(100ms);
  kill(child.Pid(), SIGTERM);
  const int status = child.WaitForExit();
  // Here the signal itself must end the child, unlike in the test before, and the terminal must
  // still be restored.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_NE(child.OutputSinceMark().find(kLeaveAlternateScreen), std::string::npos);
  ExpectModeRestored(child);
}

TEST(TerminalFrontEnd, RestoresTheTerminalWhenTheProgramCrashes) {
  for (int signal : {SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(signal);
    PtyChild child([signal](int report) {
      FakeMachine machine = ReadyScreen();
      std::string error;
      auto frontEnd = MakeTerminalFrontEnd(false, error);
      if (!frontEnd) return 3;
      frontEnd->Delay(machine, 0);
      Report(report, "shown");
      // Holds the child until the parent has set its mark and typed x, so the restoring sequences
      // are sure to come after the mark.
      frontEnd->WaitForKey(machine);
      raise(signal);
      return 0;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForReport("shown"));
    child.Mark();
    child.Type("x");
    const int status = child.WaitForExit();
    // Checked on its own because a timeout's -1 does not count as a normal exit and would pass the
    // next expectation.
    ASSERT_NE(status, -1);
    // The signal ends the child, or a sanitizer that had the signal first reports and exits.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (signal == SIGABRT) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    }
    EXPECT_NE(child.OutputSinceMark().find(kLeaveAlternateScreen), std::string::npos);
    ExpectModeRestored(child);
  }
}

TEST(TerminalFrontEnd, AsksForALargerWindowAndGoesOnWhenItIsResized) {
  PtyChild child([](int report) {
    FakeMachine machine = ReadyScreen();
    return ReportKeysUntilQ(report, machine);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("BEREIT"));
  child.Mark();
  child.Resize(60, 20);
  ASSERT_TRUE(child.WaitForOutput("zu klein")) << child.OutputSinceMark();
  child.Type("x");  // not taken while the screen cannot be seen
  // Gives the child time to read and drop the x while the notice is up. If it were still unread
  // when the window grows again, it would be delivered as an ordinary key.
  std::this_thread::sleep_for(100ms);
  child.Mark();
  child.Resize(100, 30);
  ASSERT_TRUE(child.WaitForOutput("BEREIT")) << child.OutputSinceMark();
  child.Type("q");
  const int status = child.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(child.Reports(), std::vector<std::string>{"113,16"});
}

// The notice takes Ctrl-C and q at any point, also while the program only polls the keyboard
// between delays, as the monitor question does: the program ends, and the terminal is as it was.
TEST(TerminalFrontEnd, CtrlCOrQOnTheTooSmallNoticeEndTheProgram) {
  struct Case {
    const char* key;
    int exitCode;
  };
  // Ctrl-C ends the program with the code of an interrupt, 128 + 2 = 130, while q is an ordinary
  // end with 0.
  for (const Case c : {Case{"\x03", 128 + SIGINT}, Case{"q", 0}}) {
    PtyChild child([](int report) {
      FakeMachine machine = ReadyScreen();
      std::string error;
      auto frontEnd = MakeTerminalFrontEnd(false, error);
      if (!frontEnd) return 3;
      try {
        // Up to 600 rounds of 100 ms make about a minute, well beyond kTimeoutMs. A front end that
        // ignores the key therefore shows up as a timeout rather than as exit code 4.
        for (int poll = 0; poll < 600; ++poll) {
          frontEnd->Delay(machine, 100);
          frontEnd->PollKeys(machine);
          KeyPress key;
          while (machine.PopKey(key)) Report(report, KeyLine(key));
        }
      } catch (const ProgramExit& exit) {
        // Ended by the front end: the launcher leaves the screen behind the notice unprinted.
        return exit.byFrontEnd ? exit.exitCode : 5;
      }
      return 4;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForOutput("BEREIT"));
    child.Mark();
    child.Resize(60, 20);
    ASSERT_TRUE(child.WaitForOutput("oder q beendet")) << child.OutputSinceMark();
    child.Type(c.key);
    const int status = child.WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << c.key[0];
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.key[0];
    // The key that answers the notice must not also reach the program.
    EXPECT_TRUE(child.Reports().empty()) << c.key[0];
    ExpectModeRestored(child);
  }
}

// F1 shows the program's help in place of the screen, a page at a time; neither F1 nor the keys
// that turn the pages reach the program, and the margin names the key.
TEST(TerminalFrontEnd, F1ShowsTheHelpPageByPageAndKeepsItsKeysFromTheProgram) {
  PtyChild child([](int report) {
    static const std::string help = [] {
      std::string text = "HILFETITEL\n";
      // The title and 29 numbered lines make 30, too many for one page. "Zeile 24" is the 25th
      // line, and the test expects it only after turning to page 2.
      for (int line = 1; line < 30; ++line) text += "Zeile " + std::to_string(line) + "\n";
      return text;
    }();
    FakeMachine machine = ReadyScreen();
    return ReportKeysUntilQ(report, machine, {}, help);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("BEREIT"));
  EXPECT_NE(child.Output().find("F1: Hilfe"), std::string::npos);
  child.Mark();
  child.Type("\x1bOP");
  ASSERT_TRUE(child.WaitForOutput("HILFETITEL")) << child.OutputSinceMark();
  ASSERT_TRUE(child.WaitForOutput("Seite 1/2"));
  child.Mark();
  child.Type("x");
  // Only the cells that differ are drawn: the footer's page number changes alone.
  ASSERT_TRUE(child.WaitForOutput("Zeile 24")) << child.OutputSinceMark();
  child.Mark();
  // A further key on the last page closes the help and brings the program's screen back.
  child.Type("x");
  ASSERT_TRUE(child.WaitForOutput("BEREIT")) << child.OutputSinceMark();
  // Esc and F1 leave the help at once.
  for (const char* leave : {"\x1b", "\x1bOP"}) {
    child.Mark();
    child.Type("\x1bOP");
    ASSERT_TRUE(child.WaitForOutput("Seite 1/2"));
    child.Mark();
    child.Type(leave);
    // Waiting for the screen also separates a lone Esc from the bytes typed next, which would
    // otherwise join it into one sequence.
    ASSERT_TRUE(child.WaitForOutput("BEREIT")) << child.OutputSinceMark();
  }
  child.Type("v");
  child.Type("q");
  const int status = child.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Only v and q were meant for the program; the x, Esc and F1 typed before them must be missing
  // here.
  EXPECT_EQ(child.Reports(), (std::vector<std::string>{"118,47", "113,16"}));
}

TEST(TerminalFrontEnd, DelaySleepsAndTakesKeysAndWaitingUsesNoCpu) {
  PtyChild child([](int report) {
    FakeMachine machine = ReadyScreen();
    // Bit 7 of the attribute is the blink bit: 0x8E is 0x0E with 0x80 added.
    machine.Write(2, 3, "blinkt", 0x8E);  // blinking cells wake the wait a few times a second
    std::string error;
    auto frontEnd = MakeTerminalFrontEnd(false, error);
    if (!frontEnd) return 3;
    const auto start = std::chrono::steady_clock::now();
    frontEnd->Delay(machine, 400);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Emptied before WaitForKey is called, so whatever is found here was taken in by Delay itself.
    KeyPress key;
    while (machine.PopKey(key)) Report(report, "during " + KeyLine(key));
    Report(report, "delay " + std::to_string(elapsed.count()));
    frontEnd->WaitForKey(machine);
    while (machine.PopKey(key)) Report(report, KeyLine(key));
    return 0;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("BEREIT"));
  child.Type("k");
  ASSERT_TRUE(child.WaitForReport("delay"));
  // Lets the child settle into WaitForKey, so the work at the end of the delay is not counted as
  // idle time.
  std::this_thread::sleep_for(200ms);
  const long ticksBefore = child.CpuTicks();
  std::this_thread::sleep_for(1000ms);
  const long ticksIdle = child.CpuTicks() - ticksBefore;
  child.Type("q");
  ASSERT_TRUE(WIFEXITED(child.WaitForExit()));
  const std::vector<std::string>& reports = child.Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], "during 107,37");
  const int delayMs = std::stoi(reports[1].substr(6));
  // The key typed meanwhile must not cut the delay short, so the lower limit is exact. The upper
  // one is wide to allow for a busy machine.
  EXPECT_GE(delayMs, 400);
  EXPECT_LT(delayMs, 3000);
  EXPECT_EQ(reports[2], "113,16");
  // With the usual 100 ticks a second, 5 ticks are 50 ms of processor time in the second measured,
  // enough for the blinking but not for a polling loop.
  EXPECT_LE(ticksIdle, 5) << "the wait for a key uses the processor";
}

TEST(TerminalFrontEnd, ShowsTheSpeakerBelowTheScreenAndRingsTheBellUnlessMuted) {
  struct Case {
    const char* what;
    bool muted;
    const char* locale;
    const char* tone;  // as the terminal shows it
  };
  for (const Case& c : std::vector<Case>{{"with sound", false, "C.UTF-8", "♪ Ton"},
                                         {"muted", true, "C.UTF-8", "♪ Ton"},
                                         {"a locale without the note sign", false, "C", "* Ton"}}) {
    SCOPED_TRACE(c.what);
    const bool muted = c.muted;
    PtyChild child(
        [muted](int report) {
          FakeMachine machine = ReadyScreen();
          std::string error;
          auto frontEnd = MakeTerminalFrontEnd(muted, error);
          if (!frontEnd) return 3;
          // Child and test move in step: the child reports a stage and waits, the test sets its
          // mark and types a key to release it. Which key is typed does not matter, as the child
          // never looks at it.
          frontEnd->Delay(machine, 0);
          Report(report, "shown");
          frontEnd->WaitForKey(machine);
          frontEnd->SpeakerChanged(machine, 1000);
          frontEnd->Delay(machine, 200);
          Report(report, "tone");
          frontEnd->WaitForKey(machine);
          frontEnd->SpeakerChanged(machine, 0);
          frontEnd->Bell(machine);
          frontEnd->Delay(machine, 50);
          Report(report, "bell");
          frontEnd->WaitForKey(machine);
          return 0;
        },
        c.locale);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForReport("shown"));
    ASSERT_TRUE(child.WaitForOutput("BEREIT"));
    child.Mark();
    child.Type("t");
    ASSERT_TRUE(child.WaitForReport("tone"));
    // The 80 x 25 screen stands in rows 3 to 27 of the 30: the indicator on row 28, column 11.
    EXPECT_TRUE(child.WaitForOutput("\x1b[28;11H")) << child.OutputSinceMark();
    EXPECT_TRUE(child.WaitForOutput(c.tone)) << child.OutputSinceMark();
    child.Mark();
    child.Type("b");
    ASSERT_TRUE(child.WaitForReport("bell"));
    // Only the cells that change are written: the note sign stays.
    EXPECT_TRUE(child.WaitForOutput("Piep")) << child.OutputSinceMark();
    // One comparison covers both cases: the bell character must be present with sound and absent
    // when muted, while the written indicator appears either way.
    EXPECT_EQ(child.OutputSinceMark().find('\a') != std::string::npos, !c.muted)
        << child.OutputSinceMark();
    child.Type("q");
    ASSERT_TRUE(WIFEXITED(child.WaitForExit()));
  }
}

TEST(TerminalFrontEnd, EndsTheProgramWhenNoKeyCanComeAnyMore) {
  PtyChild child([](int report) {
    // Without the hang-up signal, the end of the input alone must end the wait.
    sigset_t hangUp;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    // Blocked before the front end is made, so SIGHUP stays pending and cannot end the wait in
    // place of the closed input.
    sigprocmask(SIG_BLOCK, &hangUp, nullptr);
    // Standard error would otherwise lead to the terminal that is about to close. Sent into the
    // report pipe, the closing message can be read as a report.
    dup2(report, STDERR_FILENO);
    FakeMachine machine = ReadyScreen();
    return ReportKeysUntilQ(report, machine);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForOutput("BEREIT"));
  child.CloseTerminal();
  const int status = child.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(child.Reports(),
            std::vector<std::string>{"Das Terminal wurde geschlossen: es kommen keine Tasten mehr, "
                                     "das Programm endet. / The terminal has closed: no more keys "
                                     "can come, so the program ends."});
}

TEST(TerminalFrontEnd, RefusesWhenThereIsNoTerminal) {
  // Standard output is the terminal, standard input a pipe.
  PtyChild child([](int report) {
    int fds[2];
    if (pipe(fds) != 0) return 4;
    // Done before the front end is made, which must then refuse although standard output is still
    // the pty.
    dup2(fds[0], STDIN_FILENO);
    std::string error;
    auto frontEnd = MakeTerminalFrontEnd(false, error);
    // On refusal the pointer is empty and error holds the reason, here in both languages on one
    // line, so it arrives as a single report.
    Report(report, frontEnd ? "made" : "error " + error);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(WIFEXITED(child.WaitForExit()));
  EXPECT_EQ(child.Reports(),
            std::vector<std::string>{"error Standardein- und -ausgabe sind kein Terminal / "
                                     "standard input and output are not a terminal"});
}

}  // namespace
}  // namespace platform
