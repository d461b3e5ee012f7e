// A small emulated PC for the storage dialogues: drives on temporary directories, scripted
// keys, the screens seen at every wait for a key and at every pause, and a DOS whose first
// search can be made to fail with a chosen code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/adapter.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_text.h"
#include "tests/temp_dir.h"
#include "ui/program_context.h"
#include "ui/screen_helpers.h"

namespace storage_test {

namespace fs = std::filesystem;

using kvtest::TempDir;

inline std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// One visible text screen: cells of (character, attribute), columns x 25.
struct Screen {
  int columns = 40;
  std::vector<std::uint8_t> cells;
  bool cursorVisible = false;
  int cursorColumn = 1;  // 1-based screen position
  int cursorRow = 1;

  // The text of length cells from (column, row), 1-based, as UTF-8.
  std::string Text(int column, int row, int length) const {
    std::string cp437;
    for (int i = 0; i < length; ++i) cp437.push_back(static_cast<char>(Cell(column + i, row, 0)));
    return platform::Cp437ToUtf8(cp437);
  }
  std::string Row(int row) const { return Text(1, row, columns); }
  std::uint8_t Attr(int column, int row) const { return Cell(column, row, 1); }
  bool Blinking(int column, int row) const { return (Attr(column, row) & 0x80) != 0; }

 private:
  std::uint8_t Cell(int column, int row, int part) const {
    const std::size_t at = 2 * static_cast<std::size_t>((row - 1) * columns + (column - 1));
    return cells.at(at + static_cast<std::size_t>(part));
  }
};

inline Screen ScreenOf(const platform::TextScreenView& view) {
  return {view.columns,
          {view.cells.begin(), view.cells.end()},
          view.cursorVisible,
          view.cursorColumn + 1,
          view.cursorRow + 1};
}

// The screen as it stood during a pause of the program.
struct PauseShot {
  int milliseconds = 0;
  Screen screen;
};

// The headless front end, which also keeps the text screen seen at every wait for a key and at
// every pause.
class RecordingFrontEnd final : public platform::FrontEnd {
 public:
  explicit RecordingFrontEnd(std::vector<platform::ScriptedKey> keys) : inner_(std::move(keys)) {}

  void WaitForKey(platform::Machine& machine) override {
    if (machine.Display() == platform::DisplayKind::kText) {
      waits_.push_back(ScreenOf(machine.TextScreen()));
    }
    inner_.WaitForKey(machine);
  }
  void PollKeys(platform::Machine& machine) override { inner_.PollKeys(machine); }
  void Delay(platform::Machine& machine, int milliseconds) override {
    if (machine.Display() == platform::DisplayKind::kText) {
      pauses_.push_back({milliseconds, ScreenOf(machine.TextScreen())});
    }
    inner_.Delay(machine, milliseconds);
  }
  std::int64_t NowMs() const override { return inner_.NowMs(); }
  void Bell(platform::Machine& machine) override { inner_.Bell(machine); }
  void SpeakerChanged(platform::Machine& machine, int hertz) override {
    inner_.SpeakerChanged(machine, hertz);
  }
  void SpeakerSweep(platform::Machine& machine, const platform::ToneSweep& sweep) override {
    inner_.SpeakerSweep(machine, sweep);
  }

  const std::vector<Screen>& Waits() const { return waits_; }
  const std::vector<PauseShot>& Pauses() const { return pauses_; }
  int Bells() const { return inner_.Bells(); }

 private:
  platform::HeadlessFrontEnd inner_;
  std::vector<Screen> waits_;
  std::vector<PauseShot> pauses_;
};

// The emulated DOS, except that the first search can report a chosen error, files can be
// refused for writing as in a read-only directory, and something can happen while the size of
// the drive is asked for.
class FaultyDos final : public platform::Dos {
 public:
  explicit FaultyDos(platform::Dos& inner) : inner_(inner) {}

  std::optional<int> findFirstError;
  std::optional<int> writeOpenError;
  std::function<void()> duringDiskSize;

  platform::DriveNumber CurrentDrive() override { return inner_.CurrentDrive(); }
  void SelectDrive(platform::DriveNumber drive) override { inner_.SelectDrive(drive); }
  std::int64_t DiskSize() override {
    if (duringDiskSize) duringDiskSize();
    return inner_.DiskSize();
  }
  std::int64_t DiskFree() override { return inner_.DiskFree(); }
  int FindFirst(std::string_view mask, std::uint8_t attributes, platform::SearchRec& rec) override {
    if (findFirstError) return *findFirstError;
    return inner_.FindFirst(mask, attributes, rec);
  }
  int FindNext(platform::SearchRec& rec) override { return inner_.FindNext(rec); }
  int OpenFile(std::string_view name, std::size_t recordSize, platform::OpenMode mode,
               std::unique_ptr<platform::RecordFile>& file) override {
    if (writeOpenError && mode != platform::OpenMode::kRead) return *writeOpenError;
    return inner_.OpenFile(name, recordSize, mode, file);
  }
  int EraseFile(std::string_view name) override { return inner_.EraseFile(name); }
  platform::InterruptVector GetIntVec(int number) override { return inner_.GetIntVec(number); }
  void SetIntVec(int number, platform::InterruptVector vector) override {
    inner_.SetIntVec(number, vector);
  }
  int ParamCount() override { return inner_.ParamCount(); }
  std::string ParamStr(int n) override { return inner_.ParamStr(n); }
  // Ends the program the way the emulated DOS does.
  [[noreturn]] void Halt(int exitCode) override { throw platform::ProgramExit{exitCode}; }

 private:
  platform::Dos& inner_;
};

class TestPc final : public platform::Pc {
 public:
  explicit TestPc(platform::EmulatedPc& inner) : inner_(inner), dos_(inner.DosServices()) {}

  platform::TextConsole& Console() override { return inner_.Console(); }
  platform::Keyboard& Keys() override { return inner_.Keys(); }
  platform::Clock& Time() override { return inner_.Time(); }
  platform::Random& Rng() override { return inner_.Rng(); }
  platform::Speaker& Sound() override { return inner_.Sound(); }
  platform::Dos& DosServices() override { return dos_; }
  platform::Graphics& Gfx() override { return inner_.Gfx(); }
  platform::PrinterPort& Printer() override { return inner_.Printer(); }

  FaultyDos& Faults() { return dos_; }

 private:
  platform::EmulatedPc& inner_;
  FaultyDos dos_;
};

inline std::vector<platform::ScriptedKey> Keys(std::string_view script) {
  std::string error;
  auto keys = platform::ParseKeyScript(script, error);
  EXPECT_TRUE(keys.has_value()) << error;
  return keys.value_or(std::vector<platform::ScriptedKey>{});
}

// Drive C (the start drive, current) on a temporary directory; others as a test maps them.
struct RigOptions {
  platform::DriveNumber startDrive = 2;
  // Drives on a subdirectory named by their letter.
  std::vector<platform::DriveNumber> mappedDrives = {2};
  // Drives mapped to a directory that does not exist: not ready.
  std::vector<platform::DriveNumber> missingDrives;
  std::optional<std::int64_t> freeSpace = 50000;  // on every mapped drive; nullopt: the host's
  // The adapter of the PC and the driver the display set-up chose for it.
  platform::Adapter adapter = platform::Adapter::kVga;
  int graphDriver = platform::graphics_driver::kVga;

  RigOptions& Start(platform::DriveNumber drive) {
    startDrive = drive;
    return *this;
  }
  RigOptions& Mapped(std::vector<platform::DriveNumber> drives) {
    mappedDrives = std::move(drives);
    return *this;
  }
  RigOptions& Missing(std::vector<platform::DriveNumber> drives) {
    missingDrives = std::move(drives);
    return *this;
  }
  RigOptions& Free(std::optional<std::int64_t> bytes) {
    freeSpace = bytes;
    return *this;
  }
  RigOptions& Display(platform::Adapter pcAdapter, int driver) {
    adapter = pcAdapter;
    graphDriver = driver;
    return *this;
  }
};

// Everything a storage dialogue runs on, with the 40-column screen set up.
class StorageRig {
 public:
  StorageRig(std::string_view script, const RigOptions& options = {})
      : frontEnd_(Keys(script)), pc_(Config(options), frontEnd_), testPc_(pc_), ctx_(testPc_) {
    ctx_.display.graphDriver = options.graphDriver;
    ctx_.display.detectedDriver = options.graphDriver;
    ctx_.startDrive = options.startDrive;
    ui::SetTextScreen(ctx_, 1);
  }

  ui::ProgramContext& ctx() { return ctx_; }
  platform::EmulatedPc& pc() { return pc_; }
  FaultyDos& faults() { return testPc_.Faults(); }
  RecordingFrontEnd& frontEnd() { return frontEnd_; }
  Screen screen() const { return ScreenOf(pc_.TextScreen()); }
  fs::path Drive(char letter) const { return root_.Path() / std::string(1, letter); }
  // Tones of the speaker (not the bells), as (hertz, milliseconds since the previous change).
  std::vector<std::pair<int, std::int64_t>> Tones() const {
    std::vector<std::pair<int, std::int64_t>> tones;
    std::int64_t previous = 0;
    for (const auto& event : pc_.SpeakerTimeline()) {
      if (event.bell) continue;
      tones.emplace_back(event.hertz, event.atMs - previous);
      previous = event.atMs;
    }
    return tones;
  }

 private:
  platform::PcConfig Config(const RigOptions& options) {
    platform::PcConfig config;
    config.adapter = options.adapter;
    config.startDrive = options.startDrive;
    for (const auto drive : options.mappedDrives) {
      const fs::path dir = root_.Path() / std::string(1, static_cast<char>('A' + drive));
      fs::create_directories(dir);
      config.drives[drive] = dir;
      config.freeSpace[drive] = options.freeSpace;
    }
    for (const auto drive : options.missingDrives) {
      config.drives[drive] = root_.Path() / "missing";
    }
    config.seed = 1;
    return config;
  }

  TempDir root_;
  RecordingFrontEnd frontEnd_;
  platform::EmulatedPc pc_;
  TestPc testPc_;
  ui::ProgramContext ctx_;
};

}  // namespace storage_test
