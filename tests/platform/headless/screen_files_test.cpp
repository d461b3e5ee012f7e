// The dumps of --screens, written on the writer's thread: each file as the screen was at its wait,
// the same bytes as encoded there and then, however far the run gets ahead of the writer, and all
// of them on disk whichever way the run ends.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>

#include "common/cp437.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "platform/picture/png_file.h"
#include "tests/platform/headless/script_keys.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::Script;
using testing::TempDir;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  return text;
}

constexpr int kDumps = 40;

// Forty waits in a row, many more than the writer holds, with no time spent between them:
// graphics pages that differ in a line each, every fifth the page before unchanged, every
// seventh a text screen.
void ShowManyScreens(EmulatedPc& pc) {
  Graphics& gfx = pc.Gfx();
  int driver = graphics_driver::kDetect;
  int mode = 0;
  gfx.InitGraph(driver, mode, "");
  ASSERT_EQ(gfx.GraphResult(), graphics_error::kOk);
  for (int wait = 1; wait <= kDumps; ++wait) {
    if (wait % 7 == 0) {
      gfx.RestoreCrtMode();
      pc.Console().GotoXY(1, 1);
      pc.Console().Write(Cp437("Bildschirm " + std::to_string(wait)));
      pc.Keys().ReadKey();
      gfx.SetGraphMode(mode);
      continue;
    }
    if (wait % 5 != 0) {
      gfx.SetColor(wait % 15 + 1);
      gfx.Line(wait, wait, 200, wait);
    }
    pc.Keys().ReadKey();
  }
}

// A key for each of the waits.
std::string ManyKeys() {
  std::string keys(2 * kDumps, ' ');
  for (int i = 0; i < kDumps; ++i) keys[2 * static_cast<std::size_t>(i)] = 'a';
  return keys;
}

using Files = std::map<std::string, std::string>;

Files ReadAll(const TempDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    files[name] = dir.ReadFile(name);
  }
  return files;
}

// The files of the screens kept at the waits, as writing them there and then made them.
Files Expected(const std::vector<ScreenSnapshot>& snapshots,
               const std::array<std::uint32_t, 16>& palette) {
  Files files;
  char name[24];
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    const ScreenSnapshot& screen = snapshots[i];
    std::snprintf(name, sizeof name, "%04zu", i + 1);
    if (screen.kind == DisplayKind::kText) {
      files[std::string(name) + ".txt"] = JoinLines(screen.lines);
      files[std::string(name) + ".attr"] = JoinLines(screen.attributes);
    } else {
      const std::vector<std::uint8_t> png = EncodeGraphicsPng({.width = screen.width,
                                                               .height = screen.height,
                                                               .pixels = screen.pixels,
                                                               .palette = palette,
                                                               .characters = {}});
      files[std::string(name) + ".png"] = std::string(png.begin(), png.end());
    }
  }
  return files;
}

// However the run ends, every dump is in its files, byte for byte as written at its wait: after
// waiting for them, the front end gone (the program ended), the keys run out, a key script that
// cannot be read. The last two end the program before the front end is gone, and the files are
// complete already when the program is told to end.
TEST(ScreenFilesTest, EveryDumpIsWrittenAsTheScreenWasWhicheverWayTheRunEnds) {
  if (!PngSupported()) GTEST_SKIP() << "a build without libpng writes no charts";
  enum class End { kWaitedFor, kFrontEndGone, kKeysRanOut, kBadScript };
  for (const End end : {End::kWaitedFor, End::kFrontEndGone, End::kKeysRanOut, End::kBadScript}) {
    SCOPED_TRACE(static_cast<int>(end));
    TempDir dir;
    Files written;
    std::vector<ScreenSnapshot> snapshots;
    std::array<std::uint32_t, 16> palette{};
    {
      std::istringstream in(ManyKeys() + (end == End::kBadScript ? "\n<Nope>\n" : "\n"));
      HeadlessFrontEnd frontEnd(in, {dir.Path(), true});
      EmulatedPc pc(PcConfig{.adapter = Adapter::kEga}, frontEnd);
      ShowManyScreens(pc);
      if (end == End::kWaitedFor) {
        frontEnd.FinishScreenFiles();
        written = ReadAll(dir);
      } else if (end != End::kFrontEndGone) {
        ::testing::internal::CaptureStderr();
        int exitCode = -1;
        try {
          while (true) pc.Keys().ReadKey();
        } catch (const ProgramExit& exit) {
          exitCode = exit.exitCode;
        }
        written = ReadAll(dir);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, end == End::kBadScript ? 2 : 0);
      }
      snapshots = frontEnd.Snapshots();
      palette = pc.GraphicsScreen().palette;
    }
    if (end == End::kFrontEndGone) written = ReadAll(dir);
    const Files expected = Expected(snapshots, palette);
    EXPECT_EQ(snapshots.size(), end == End::kKeysRanOut  ? kDumps + 2u
                                : end == End::kBadScript ? kDumps + 1u
                                                         : std::size_t{kDumps});
    EXPECT_EQ(written.size(), expected.size());
    for (const auto& [name, content] : expected) {
      EXPECT_TRUE(written[name] == content) << name << ": " << written[name].size() << " bytes";
    }
    EXPECT_FALSE(written.contains("0007.png"));
    EXPECT_EQ(written["0005.png"], written["0004.png"]);
    EXPECT_NE(written["0006.png"], written["0005.png"]);
  }
}

// A directory that cannot be written is said once, however many dumps fail, and the run goes on.
TEST(ScreenFilesTest, AScreenDirectoryThatCannotBeWrittenIsSaidOnce) {
  if (!PngSupported()) GTEST_SKIP() << "a build without libpng writes no charts";
  TempDir dir;
  dir.WriteFile("file", "x");
  const std::filesystem::path screens = dir.Path() / "file" / "screens";
  ::testing::internal::CaptureStderr();
  {
    HeadlessFrontEnd frontEnd(Script(ManyKeys()), {screens});
    EmulatedPc pc(PcConfig{.adapter = Adapter::kEga}, frontEnd);
    ShowManyScreens(pc);
    EXPECT_EQ(frontEnd.Waits(), static_cast<std::size_t>(kDumps));
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string line = "headless: die Bildschirme lassen sich nicht nach " + screens.string() +
                           " schreiben / cannot write the screens to " + screens.string() + "\n";
  EXPECT_EQ(said, line);
}

}  // namespace
}  // namespace platform
