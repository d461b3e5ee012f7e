// An emulated PC for the printer tests: a drive C: in a temporary directory, a printer that
// keeps what it gets, a virtual clock, and keys that come when the program waits or at a given
// look at the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/pc/emulated_pc.h"
#include "platform/printout/printer_sinks.h"
#include "tests/temp_dir.h"

namespace printer_test {

using kvtest::TempDir;

using Bytes = std::vector<std::uint8_t>;

inline void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline Bytes ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A printer that takes bytes until it has taken `capacity` of them; after that it is busy and
// off line for good, as a printer that has died. It can also be busy for the next `busyChecks`
// BIOS status checks, as a printer that is still printing.
class MemoryPrinter final : public platform::PrinterSink {
 public:
  bool Writable() override { return bytes.size() < capacity; }
  std::uint8_t BiosStatus() override {
    if (busyChecks == 0) return PrinterSink::BiosStatus();
    --busyChecks;
    return 0x10;  // selected, busy
  }
  bool Write(std::span<const std::uint8_t> data) override {
    if (bytes.size() + data.size() > capacity) return false;
    bytes.insert(bytes.end(), data.begin(), data.end());
    return true;
  }

  std::size_t capacity = SIZE_MAX;
  int busyChecks = 0;
  Bytes bytes;
};

class TestFrontEnd final : public platform::FrontEnd {
 public:
  void WaitForKey(platform::Machine& machine) override {
    screens.push_back(Snapshot(machine));
    if (keys.empty()) throw platform::ProgramExit{99};
    machine.PushKey(keys.front());
    keys.pop_front();
  }
  void PollKeys(platform::Machine& machine) override {
    ++polls;
    auto due = keysAtPoll.find(polls);
    if (due != keysAtPoll.end()) machine.PushKey(due->second);
  }
  void Delay(platform::Machine&, int milliseconds) override { now += milliseconds; }
  std::int64_t NowMs() const override { return now; }
  void Bell(platform::Machine&) override { ++bells; }
  void SpeakerChanged(platform::Machine&, int) override {}
  void SpeakerSweep(platform::Machine&, const platform::ToneSweep&) override {}

  // The text screen as the program waits: characters in code page 437 and attributes.
  struct Screen {
    std::vector<std::string> rows;
    std::vector<std::string> attributes;
    int cursorColumn = 0;  // 1-based
    int cursorRow = 0;

    // The text of length cells from (column, row), 1-based, in UTF-8.
    std::string At(int column, int row, int length) const {
      return platform::Cp437ToUtf8(rows[static_cast<std::size_t>(row - 1)].substr(
          static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
    }
    std::uint8_t Attribute(int column, int row) const {
      return static_cast<std::uint8_t>(
          attributes[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
    }
  };
  static Screen Snapshot(platform::Machine& machine) {
    const platform::TextScreenView view = machine.TextScreen();
    Screen screen;
    for (int row = 0; row < platform::kTextRows; ++row) {
      std::string characters;
      std::string attributes;
      for (int column = 0; column < view.columns; ++column) {
        const std::size_t cell = 2 * static_cast<std::size_t>(row * view.columns + column);
        characters.push_back(static_cast<char>(view.cells[cell]));
        attributes.push_back(static_cast<char>(view.cells[cell + 1]));
      }
      screen.rows.push_back(std::move(characters));
      screen.attributes.push_back(std::move(attributes));
    }
    screen.cursorColumn = view.cursorColumn + 1;
    screen.cursorRow = view.cursorRow + 1;
    return screen;
  }

  std::deque<platform::KeyPress> keys;
  std::map<int, platform::KeyPress> keysAtPoll;  // pushed at the n-th look, from 1
  int polls = 0;
  int bells = 0;
  std::int64_t now = 0;
  std::vector<Screen> screens;
};

inline platform::KeyPress Key(char ch) {
  return {static_cast<std::uint8_t>(ch), 0};
}
inline platform::KeyPress ExtendedKey(std::uint8_t scan) {
  return {0, scan};
}
inline constexpr platform::KeyPress kUp{0, 72};
inline constexpr platform::KeyPress kDown{0, 80};
inline constexpr platform::KeyPress kEnter{13, 28};
inline constexpr platform::KeyPress kEscape{27, 1};
inline constexpr platform::KeyPress kBackspace{8, 14};
inline constexpr platform::KeyPress kCtrlC{3, 46};
inline constexpr platform::KeyPress kCtrlX{24, 45};

inline std::vector<platform::KeyPress> Typed(std::string_view text) {
  std::vector<platform::KeyPress> keys;
  for (char ch : text) keys.push_back(Key(ch));
  return keys;
}

// The PC, built on demand so that a test can set up the printer and the keys first.
struct TestPc {
  explicit TestPc(platform::Adapter chosen = platform::Adapter::kVga) : adapter(chosen) {}

  platform::EmulatedPc& Pc() {
    if (!pc) {
      platform::PcConfig config;
      config.adapter = adapter;
      config.drives[2] = drive.Path();
      if (driveA) config.drives[0] = driveA->Path();
      config.freeSpace[2] = freeSpaceC;
      config.startDrive = 2;
      config.printer = std::make_shared<platform::printout::ScriptedStatusSink>(printer, statuses);
      pc = std::make_unique<platform::EmulatedPc>(std::move(config), frontEnd);
    }
    return *pc;
  }

  // The speaker's alarm chords: each starts with its 262 Hz tone.
  int AlarmChords() {
    int chords = 0;
    for (const platform::SpeakerEvent& event : Pc().SpeakerTimeline()) {
      if (!event.bell && event.hertz == 262) ++chords;
    }
    return chords;
  }

  void WriteConfig(const Bytes& bytes) { WriteFile(drive.Path() / "drucker.kfg", bytes); }

  platform::Adapter adapter;
  TempDir drive;
  std::unique_ptr<TempDir> driveA;  // A:, when a test maps it
  std::optional<std::int64_t> freeSpaceC;
  std::shared_ptr<MemoryPrinter> printer = std::make_shared<MemoryPrinter>();
  std::vector<std::uint8_t> statuses;  // the status port's readings before the printer's own
  TestFrontEnd frontEnd;
  std::unique_ptr<platform::EmulatedPc> pc;
};

}  // namespace printer_test
