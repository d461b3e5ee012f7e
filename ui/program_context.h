// The one program context of the simulator: the day, the display settings, the screen store,
// the printer configuration and the PC it runs on. The program owns it and hands it on by
// reference; there is no other mutable global state.
#pragma once

#include <array>
#include <cstdint>

#include "charts/display_settings.h"
#include "core/day_services.h"
#include "core/day_state.h"
#include "platform/launcher/day_journal.h"
#include "platform/pc/pc.h"
#include "printer/printer_config.h"

namespace ui {

using ScreenImage = std::array<std::uint8_t, platform::kVideoBytes>;

// The PC's random numbers and speaker as the rules of the day take them.
class PcRandomSource final : public core::RandomSource {
 public:
  explicit PcRandomSource(platform::Pc& pc) : pc_(pc) {}
  double Next() override { return pc_.Rng().Next(); }

 private:
  platform::Pc& pc_;
};

class PcSoundOutput final : public core::SoundOutput {
 public:
  explicit PcSoundOutput(platform::Pc& pc) : pc_(pc) {}
  void NoSound() override { pc_.Sound().NoSound(); }
  // One wait for the whole sweep.
  void PlaySweep(const platform::ToneSweep& sweep) override {
    pc_.Sound().PlaySweep(sweep);
    pc_.Time().Delay(static_cast<int>(platform::SweepDurationMs(sweep)));
  }

 private:
  platform::Pc& pc_;
};

struct ProgramContext {
  // A context whose day is kept nowhere but on the drives.
  explicit ProgramContext(platform::Pc& machine) : ProgramContext(machine, noJournal_) {}
  ProgramContext(platform::Pc& machine, platform::DayJournal& dayJournal)
      : pc(machine), journal(dayJournal), random(machine), sound(machine) {}

  platform::Pc& pc;
  // Where the simulator keeps its own copy of the day, outside the PC's drives.
  platform::DayJournal& journal;
  PcRandomSource random;
  PcSoundOutput sound;

  core::DayState day{};
  charts::DisplaySettings display{};
  std::array<ScreenImage, 2> screenStore{};
  printer::PrinterConfig printerConfig{};

  int pauseMs = 2000;
  platform::InterruptVector savedVector5 = 0;
  platform::InterruptVector vector7 = 0;
  platform::DriveNumber startDrive = 0;
  // The day has passed hour 24 and its results are in the record.
  bool dayResultsComputed = false;

 private:
  platform::NoDayJournal noJournal_;
};

}  // namespace ui
