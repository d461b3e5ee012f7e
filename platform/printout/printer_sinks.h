// More places for the bytes of LPT1: a command that takes them on standard input, a scripted
// printer status for tests, and pictures of every printout next to the raw output.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/printer_sink.h"
#include "platform/printout/printout_recorder.h"

namespace platform::printout {

// Runs the command through /bin/sh -c at the first use and writes the bytes to its standard
// input, such as a raw print queue ("lp -o raw"). The command is a printer with a small buffer:
// what it has not taken yet waits in the sink, and while the sink is full the printer is busy
// (BIOS status) and off line (status port); a look at the status of a full sink waits a moment
// for the command, Flush and the end wait longer (below). One that takes nothing for limitMs, or
// that stops reading, is given up: it is ended, and the printer stays off line. At the end of a
// printout and of the run the sink waits for the command to take the rest in the same way, and at
// the end of the run up to limitMs more for it to finish.
class CommandPrinterSink final : public PrinterSink {
 public:
  explicit CommandPrinterSink(std::string command, int limitMs = kPrinterBusyLimitMs)
      : command_(std::move(command)), limitMs_(limitMs) {}
  ~CommandPrinterSink() override;
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;

  bool Writable() override;
  // Takes the bytes while the sink is not full; false while it is (or once it gave up).
  bool Write(std::span<const std::uint8_t> bytes) override;
  // Waits until the command has taken what the sink holds (the end of a printout): as long as
  // it goes on taking bytes, but at most limitMs without; a signal ends the wait early. False
  // once the command is given up.
  bool Flush() override;
  void Abandon() override { abandoned_ = true; }
  std::uint8_t PortStatus() override;
  std::uint8_t BiosStatus() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Start();
  // Writes what the command takes without waiting; false once it is given up.
  bool Pass();
  // Full, and the command takes nothing: gives the command up once that has lasted the limit.
  bool Stuck();
  enum class Drained { kAll, kStuck, kInterrupted };
  // Passes on all that the sink holds, waiting while the command takes bytes and at most the
  // limit without; a signal stops the wait.
  Drained Drain();
  void GiveUp();
  // Reaps the command, waiting for it until the deadline at most.
  bool Reap(Clock::time_point deadline);
  void Finish();

  std::string command_;
  std::chrono::milliseconds limitMs_;
  bool started_ = false;
  bool abandoned_ = false;
  pid_t child_ = -1;
  int fd_ = -1;  // the write end of the command's standard input, non-blocking
  std::vector<std::uint8_t> pending_;
  std::optional<Clock::time_point> fullSince_;  // since when the sink is full
};

// The status port answers the listed values in turn, one per reading, and then what the sink
// itself answers. Everything else is the sink's.
class ScriptedStatusSink final : public PrinterSink {
 public:
  ScriptedStatusSink(std::shared_ptr<PrinterSink> inner, std::vector<std::uint8_t> statuses)
      : inner_(std::move(inner)), statuses_(std::move(statuses)) {}

  bool Writable() override { return inner_->Writable(); }
  bool Write(std::span<const std::uint8_t> bytes) override { return inner_->Write(bytes); }
  bool Flush() override { return inner_->Flush(); }
  void Abandon() override { inner_->Abandon(); }
  std::uint8_t PortStatus() override;
  std::uint8_t BiosStatus() override { return inner_->BiosStatus(); }

 private:
  std::shared_ptr<PrinterSink> inner_;
  std::vector<std::uint8_t> statuses_;
  std::size_t next_ = 0;
};

// The value of --printer-status: comma-separated readings, each "ready" (DF), "offline" (CF),
// "paperend" (EF), "error" (F7) or a hex byte ("DF", "0x7F"). Nothing when a reading is none
// of these; error then says which.
std::optional<std::vector<std::uint8_t>> ParsePrinterStatusList(std::string_view list,
                                                                std::string& error);

// Passes the bytes on and draws what the printer makes of those it took: a PNG and a PDF of each
// printout named after the moment it was printed (PrintoutRecorder); the last one when the sink
// is destroyed.
class PictureRecordingSink final : public PrinterSink {
 public:
  PictureRecordingSink(std::shared_ptr<PrinterSink> inner, std::filesystem::path base)
      : inner_(std::move(inner)), recorder_(std::move(base), [this] { inner_->Flush(); }) {}

  bool Writable() override { return inner_->Writable(); }
  // Passes the bytes on; at the end of each printout the sink is flushed before the pictures
  // are drawn.
  bool Write(std::span<const std::uint8_t> bytes) override;
  bool Flush() override { return inner_->Flush(); }
  void Abandon() override { inner_->Abandon(); }
  std::uint8_t PortStatus() override { return inner_->PortStatus(); }
  std::uint8_t BiosStatus() override { return inner_->BiosStatus(); }

  const PrintoutRecorder& Recorder() const { return recorder_; }

 private:
  std::shared_ptr<PrinterSink> inner_;
  PrintoutRecorder recorder_;
};

// The base of the pictures of a raw output file: the file's path without its extension
// (dir/LPT1.PRN gives dir/LPT1).
std::filesystem::path PictureBase(const std::filesystem::path& rawFile);

// The printer of a run: the bytes go to the command when one is given, else to the file; the
// status port answers the scripted readings first; the pictures lie next to the file (with a
// command, where the file would be). nullptr with the reason in error when nothing is usable.
std::unique_ptr<PrinterSink> MakeRecordedPrinterSink(const std::filesystem::path& file,
                                                     const std::string& command,
                                                     const std::vector<std::uint8_t>& statuses,
                                                     std::string& error);

}  // namespace platform::printout
