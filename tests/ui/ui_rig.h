// A simulator context on an emulated PC in the headless front end, with scripted keys and the
// display settled as the start-up settles it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "charts/display_setup.h"
#include "core/day_rules.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "platform/pc/screen_text.h"
#include "tests/temp_dir.h"
#include "ui/program_context.h"

namespace uitest {

inline constexpr std::uint8_t kNormal = 0x70;     // black on light grey
inline constexpr std::uint8_t kHighlight = 0x43;  // pair 1: cyan on red
inline constexpr std::uint8_t kSelected = 0x2F;   // pair 2: white on green
inline constexpr std::uint8_t kAlert = 0x34;      // pair 3: red on cyan
inline constexpr std::uint8_t kDialogue = 0x1E;   // pair 14: yellow on blue
inline constexpr std::uint8_t kRedOnWhite = 0x74;
inline constexpr std::uint8_t kMonoLit = 0x0F;  // every pair on the monochrome adapters

inline std::vector<platform::ScriptedKey> Keys(std::string_view script) {
  std::string error;
  auto keys = platform::ParseKeyScript(script, error);
  EXPECT_TRUE(keys.has_value()) << error;
  return keys.value_or(std::vector<platform::ScriptedKey>{});
}

inline int DriverOf(platform::Adapter adapter) {
  using platform::Adapter;
  namespace d = platform::graphics_driver;
  switch (adapter) {
    case Adapter::kCga:
      return d::kCga;
    case Adapter::kMcga:
      return d::kMcga;
    case Adapter::kEga:
      return d::kEga;
    case Adapter::kEga64:
      return d::kEga64;
    case Adapter::kEgaMono:
      return d::kEgaMono;
    case Adapter::kHerc:
      return d::kHercMono;
    default:
      return d::kVga;
  }
}

struct Rig {
  explicit Rig(std::string_view script = "", platform::Adapter adapter = platform::Adapter::kVga,
               std::vector<std::string> args = {}, std::filesystem::path driveC = {})
      : frontEnd(Keys(script), {{}, true}),
        pc(Config(adapter, std::move(args), std::move(driveC)), frontEnd),
        ctx(pc) {
    ctx.display.graphDriver = DriverOf(adapter);
    ctx.display.detectedDriver = ctx.display.graphDriver;
    charts::ApplyColorScheme(ctx);
  }

  static platform::PcConfig Config(platform::Adapter adapter, std::vector<std::string> args,
                                   std::filesystem::path driveC) {
    platform::PcConfig config;
    config.adapter = adapter;
    if (!driveC.empty()) config.drives[2] = std::move(driveC);
    config.seed = 1;
    config.args = std::move(args);
    return config;
  }

  // The built-in day at hour 0, as the start-up leaves it before the first hour.
  void SetUpBuiltInDay() {
    core::SetUpNewDay(ctx.day);
    core::SetUpPlants(ctx.day);
    ctx.day.selectedPlant = core::kPS;
    core::BalanceHourZero(ctx.day);
  }

  std::span<const std::uint8_t> Cells() const { return pc.TextScreen().cells; }
  std::string Row(int row) const {
    return platform::ReadVisibleText(pc).lines.at(static_cast<std::size_t>(row - 1));
  }

  platform::HeadlessFrontEnd frontEnd;
  platform::EmulatedPc pc;
  ui::ProgramContext ctx;
};

using kvtest::TempDir;

// Runs f, which is expected to end the program through Dos::Halt; gives the exit code.
template <typename F>
int ExitCodeOf(F f) {
  try {
    f();
  } catch (const platform::ProgramExit& exit) {
    return exit.exitCode;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace uitest
