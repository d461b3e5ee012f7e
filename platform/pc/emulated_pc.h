// The emulated PC: every service the programs call, implemented once on top of a front end that
// shows it and feeds it input.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/printer_sink.h"
#include "platform/pc/adapter.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/emulated_graphics.h"
#include "platform/pc/front_end.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/pc.h"
#include "platform/pc/printer_port.h"
#include "platform/pc/speaker.h"
#include "platform/pc/text_console.h"

namespace platform {

struct PcConfig {
  Adapter adapter = Adapter::kVga;  // what graphics detection finds
  // Host directories of A: to D:. A drive without one, or with one that does not exist, is a
  // drive that is not ready (no diskette); letters beyond D cannot be selected.
  std::array<std::optional<std::filesystem::path>, kDriveCount> drives{};
  DriveNumber startDrive = 2;
  // Fixed free space of a drive in bytes (-1: cannot be read); writes that do not fit fail.
  std::array<std::optional<std::int64_t>, kDriveCount> freeSpace{};
  std::optional<std::uint64_t> seed{};  // fixed random seed, also taken by Randomize
  // LPT1: the sink if one is given, otherwise this file, appended to. Neither: off line.
  std::filesystem::path printerFile{};
  std::shared_ptr<PrinterSink> printer{};
  std::string programName{};             // ParamStr(0)
  std::vector<std::string> args{};       // the program's own command line
  HostCalls* host = &SystemHostCalls();  // the calls by which the drives' files are written
};

class EmulatedPc final : public Pc, public Machine {
 public:
  EmulatedPc(PcConfig config, FrontEnd& frontEnd);
  EmulatedPc(const EmulatedPc&) = delete;
  EmulatedPc& operator=(const EmulatedPc&) = delete;

  TextConsole& Console() override { return console_; }
  Keyboard& Keys() override { return keyboard_; }
  Clock& Time() override { return clock_; }
  Random& Rng() override { return random_; }
  Speaker& Sound() override { return speaker_; }
  Dos& DosServices() override { return dos_; }
  Graphics& Gfx() override { return graphics_; }
  PrinterPort& Printer() override { return port_; }

  DisplayKind Display() const override;
  TextScreenView TextScreen() const override { return console_.View(); }
  GraphicsView GraphicsScreen() const override { return graphics_.VisualView(); }
  void PushKey(KeyPress key) override { keyboard_.Push(key); }
  bool KeyBufferEmpty() const override { return keyboard_.Empty(); }
  void PressPrintScreen() override;
  const std::vector<SpeakerEvent>& SpeakerTimeline() const override { return speaker_.Timeline(); }

  PrinterSink& PrinterOutput() { return *printer_; }

 private:
  // The BIOS screen print: each row of the text screen, trailing blanks kept, then CR LF.
  void PrintTextScreen();

  std::shared_ptr<PrinterSink> printer_;
  EmulatedSpeaker speaker_;
  EmulatedTextConsole console_;
  EmulatedKeyboard keyboard_;
  EmulatedClock clock_;
  EmulatedRandom random_;
  EmulatedDos dos_;
  EmulatedGraphics graphics_;
  EmulatedPrinterPort port_;
};

}  // namespace platform
