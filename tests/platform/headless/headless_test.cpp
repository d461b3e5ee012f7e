// The keyboard of the emulated PC with the headless front end: how keys are read, and when the
// script types them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/cp437.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "platform/picture/png_file.h"
#include "tests/platform/headless/script_keys.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::MemoryPrinterSink;
using testing::Script;
using testing::TempDir;

struct Rig {
  explicit Rig(std::string_view script, PcConfig config = {})
      : frontEnd(Script(script), {{}, true}), pc(std::move(config), frontEnd) {}
  HeadlessFrontEnd frontEnd;
  EmulatedPc pc;
  Keyboard& keys() { return pc.Keys(); }
};

TEST(HeadlessTest, ExtendedKeysReadAsZeroThenScanCode) {
  Rig rig("<Alt-H> <Ctrl-C> x <F10>");
  std::string read;
  for (int i = 0; i < 6; ++i) read.push_back(rig.keys().ReadKey());
  EXPECT_EQ(read, std::string("\0#\3x\0D", 6));
}

TEST(HeadlessTest, KeysAreTypedOnlyWhenTheProgramWaits) {
  Rig rig("a b");
  EXPECT_FALSE(rig.keys().KeyPressed());  // polling types nothing
  EXPECT_EQ(rig.keys().ReadKey(), 'a');
  EXPECT_FALSE(rig.keys().KeyPressed());
  EXPECT_EQ(rig.keys().ReadKey(), 'b');
  EXPECT_EQ(rig.frontEnd.Snapshots().size(), 2U);
}

TEST(HeadlessTest, PendingScanCodeCountsAsAWaitingKey) {
  Rig rig("<Up>");
  EXPECT_EQ(rig.keys().ReadKey(), 0);
  EXPECT_TRUE(rig.keys().KeyPressed());
  EXPECT_FALSE(rig.pc.KeyBufferEmpty());
  EXPECT_EQ(rig.keys().ReadKey(), 72);
  EXPECT_TRUE(rig.pc.KeyBufferEmpty());
}

// A flush of the keyboard (read while a key is waiting) drops only keys typed ahead.
TEST(HeadlessTest, FlushDropsTypedAheadKeysOnly) {
  Rig rig("a <Ahead> b c <Ahead=2> d e");
  const auto flush = [&] {
    int dropped = 0;
    while (rig.keys().KeyPressed()) {
      rig.keys().ReadKey();
      ++dropped;
    }
    return dropped;
  };
  EXPECT_EQ(rig.keys().ReadKey(), 'a');
  EXPECT_EQ(flush(), 1);  // b was typed together with a
  EXPECT_EQ(rig.keys().ReadKey(), 'c');
  EXPECT_FALSE(rig.keys().KeyPressed());  // d comes at the second poll
  EXPECT_TRUE(rig.keys().KeyPressed());
  EXPECT_EQ(rig.keys().ReadKey(), 'd');
  EXPECT_EQ(flush(), 0);
  EXPECT_EQ(rig.keys().ReadKey(), 'e');
}

TEST(HeadlessTest, LateTypeAheadArrivesAtTheNextWait) {
  Rig rig("a <Ahead=5> b");
  EXPECT_EQ(rig.keys().ReadKey(), 'a');
  EXPECT_FALSE(rig.keys().KeyPressed());
  EXPECT_EQ(rig.keys().ReadKey(), 'b');
  EXPECT_FALSE(rig.keys().KeyPressed());  // b is not typed a second time
}

// How long the program asks for a key with pauses in between until the next key is typed:
// the monitor question's 255 polls of 15 ms get none, a wait for a printer that stays off line
// (a poll every 3 s) gets one after a minute, polls far apart (a siren between two flushes) are
// no polling loop.
TEST(HeadlessTest, AnEndlessPollingLoopIsAWaitForAKey) {
  struct Case {
    int pauseMs;
    int polls;
    bool typed;
  };
  const Case cases[] = {{15, 255, false}, {3000, 19, false}, {3000, 21, true}, {13600, 10, false}};
  for (const Case& c : cases) {
    Rig rig("a");
    bool typed = false;
    for (int poll = 0; poll < c.polls && !typed; ++poll) {
      typed = rig.keys().KeyPressed();
      rig.pc.Time().Delay(c.pauseMs);
    }
    EXPECT_EQ(typed, c.typed) << c.pauseMs << " ms x " << c.polls;
    EXPECT_EQ(rig.frontEnd.Snapshots().size(), c.typed ? 1U : 0U);
    EXPECT_EQ(rig.keys().ReadKey(), 'a');
  }
}

// Keys that run out in a polling loop end it like a wait: Ctrl-C first, then the program.
TEST(HeadlessTest, KeysRunningOutInAPollingLoopEndTheProgram) {
  Rig rig("");
  int ctrlC = 0;
  try {
    for (int poll = 0; poll < 1000; ++poll) {
      if (rig.keys().KeyPressed() && rig.keys().ReadKey() == 3) ++ctrlC;
      rig.pc.Time().Delay(3000);
    }
    FAIL() << "the polling loop was not ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 0);
  }
  EXPECT_EQ(ctrlC, 1);
}

TEST(HeadlessTest, RunningOutTypesCtrlCOnceThenEnds) {
  Rig rig("z");
  EXPECT_EQ(rig.keys().ReadKey(), 'z');
  EXPECT_EQ(rig.keys().ReadKey(), 3);
  try {
    rig.keys().ReadKey();
    FAIL() << "the program was not ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 0);
  }
}

TEST(HeadlessTest, PrintScreenRunsVectorFiveWhenItsTurnComes) {
  auto sink = std::make_shared<MemoryPrinterSink>();
  Rig rig("<PrintScreen> a <PrintScreen> b", PcConfig{.printer = sink});
  TextConsole& console = rig.pc.Console();
  console.TextMode(1);
  console.Write("Hallo");
  EXPECT_EQ(rig.keys().ReadKey(), 'a');
  const std::string row1 = "Hallo" + std::string(35, ' ') + "\r\n";
  const std::string blankRow = std::string(40, ' ') + "\r\n";
  std::string screen = row1;
  for (int row = 2; row <= 25; ++row) screen += blankRow;
  EXPECT_EQ(sink->Text(), screen);
  // Pointed at the handler of interrupt 7, the key does nothing.
  Dos& dos = rig.pc.DosServices();
  dos.SetIntVec(5, dos.GetIntVec(7));
  EXPECT_EQ(rig.keys().ReadKey(), 'b');
  EXPECT_EQ(sink->Text(), screen);
}

TEST(HeadlessTest, DelaysPassOnTheVirtualClock) {
  Rig rig("");
  rig.pc.Time().Delay(2000);
  rig.pc.Sound().Sound(262);
  rig.pc.Time().Delay(500);
  rig.pc.Sound().NoSound();
  rig.pc.Time().Delay(-5);
  EXPECT_EQ(rig.pc.Time().NowMs(), 2500);
  ASSERT_EQ(rig.pc.SpeakerTimeline().size(), 2U);
  EXPECT_EQ(rig.pc.SpeakerTimeline()[0].atMs, 2000);
  EXPECT_EQ(rig.pc.SpeakerTimeline()[0].hertz, 262);
  EXPECT_EQ(rig.pc.SpeakerTimeline()[1].atMs, 2500);
  EXPECT_EQ(rig.pc.SpeakerTimeline()[1].hertz, 0);
}

TEST(HeadlessTest, ScreensAreWrittenAtEveryWait) {
  TempDir dir;
  HeadlessFrontEnd frontEnd(Script("a"), {dir.Path() / "screens", true});
  EmulatedPc pc(PcConfig{}, frontEnd);
  pc.Console().TextMode(1);
  pc.Console().TextColor(14);
  pc.Console().Write(Cp437("Grüße"));
  pc.Keys().ReadKey();
  frontEnd.FinishScreenFiles();
  const std::string text = dir.ReadFile("screens/0001.txt");
  EXPECT_EQ(text.substr(0, text.find('\n')), "Grüße" + std::string(35, ' '));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  std::string attrRow;
  for (int column = 1; column <= 40; ++column) attrRow += column <= 5 ? "0E" : "07";
  const std::string attr = dir.ReadFile("screens/0001.attr");
  EXPECT_EQ(attr.substr(0, attr.find('\n')), attrRow);
  ASSERT_EQ(frontEnd.Snapshots().size(), 1U);
  EXPECT_EQ(frontEnd.Snapshots()[0].columns, 40);
  EXPECT_EQ(frontEnd.Snapshots()[0].cells.size(), 2000U);
}

// A long scripted run must not hold every screen it has shown: without being asked, nothing of
// them stays in memory, and the files of --screens are numbered by the waits all the same.
TEST(HeadlessTest, ScreensStayInMemoryOnlyWhenAsked) {
  if (!PngSupported()) GTEST_SKIP() << "a build without libpng writes no charts";
  TempDir dir;
  HeadlessFrontEnd frontEnd(Script("a b c"), {dir.Path()});
  EmulatedPc pc(PcConfig{.adapter = Adapter::kEga}, frontEnd);
  pc.Keys().ReadKey();
  int driver = graphics_driver::kDetect;
  int mode = 0;
  pc.Gfx().InitGraph(driver, mode, "");
  ASSERT_EQ(pc.Gfx().GraphResult(), graphics_error::kOk);
  pc.Keys().ReadKey();
  pc.Gfx().CloseGraph();
  pc.Keys().ReadKey();
  frontEnd.FinishScreenFiles();
  EXPECT_TRUE(frontEnd.Snapshots().empty());
  EXPECT_EQ(frontEnd.Waits(), 3u);
  for (const char* file : {"0001.txt", "0001.attr", "0002.png", "0003.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / file)) << file;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "0002.txt"));
}

// A screen shown again unchanged is written as before, one changed in a single cell, attribute or
// palette entry anew, and the longer files of an earlier run are written over.
TEST(HeadlessTest, ScreensShownAgainAreWrittenAsBeforeAndChangedOnesAnew) {
  if (!PngSupported()) GTEST_SKIP() << "a build without libpng writes no charts";
  TempDir dir;
  for (const char* file : {"0001.txt", "0002.png", "0005.attr", "0006.png"}) {
    dir.WriteFile(file, std::string(100000, 'x'));
  }
  HeadlessFrontEnd frontEnd(Script("a b c d e f g h"), {dir.Path()});
  EmulatedPc pc(PcConfig{.adapter = Adapter::kEga}, frontEnd);
  Graphics& gfx = pc.Gfx();
  pc.Console().Write(Cp437("Grüße"));
  pc.Keys().ReadKey();  // 1: text
  int driver = graphics_driver::kDetect;
  int mode = 0;
  gfx.InitGraph(driver, mode, "");
  ASSERT_EQ(gfx.GraphResult(), graphics_error::kOk);
  gfx.Line(0, 0, 100, 0);
  pc.Keys().ReadKey();  // 2: a line
  pc.Keys().ReadKey();  // 3: the same
  gfx.SetBkColor(1);
  pc.Keys().ReadKey();  // 4: another background colour
  gfx.CloseGraph();
  pc.Console().Write(Cp437("Grüße"));
  pc.Keys().ReadKey();  // 5: the text of 1 again
  pc.Console().GotoXY(1, 1);
  pc.Console().TextColor(14);
  pc.Console().Write('G');
  pc.Keys().ReadKey();  // 6: one attribute changed
  gfx.InitGraph(driver, mode, "");
  gfx.Line(0, 0, 100, 0);
  pc.Keys().ReadKey();  // 7: the picture of 2 again, after others
  gfx.SetColor(2);
  gfx.Line(5, 5, 5, 5);
  pc.Keys().ReadKey();  // 8: one pixel more
  ASSERT_EQ(frontEnd.Waits(), 8u);
  frontEnd.FinishScreenFiles();
  EXPECT_EQ(dir.ReadFile("0001.txt").substr(0, 8), "Grüße ");
  EXPECT_EQ(dir.ReadFile("0001.txt").size(), 83u + 24u * 81u);  // ü and ß are two bytes
  EXPECT_EQ(dir.ReadFile("0003.png"), dir.ReadFile("0002.png"));
  EXPECT_NE(dir.ReadFile("0004.png"), dir.ReadFile("0002.png"));
  EXPECT_EQ(dir.ReadFile("0005.txt"), dir.ReadFile("0001.txt"));
  EXPECT_EQ(dir.ReadFile("0005.attr"), dir.ReadFile("0001.attr"));
  EXPECT_EQ(dir.ReadFile("0006.txt"), dir.ReadFile("0001.txt"));
  EXPECT_EQ(dir.ReadFile("0006.attr").substr(0, 4), "0E07");
  EXPECT_EQ(dir.ReadFile("0007.png"), dir.ReadFile("0002.png"));
  EXPECT_NE(dir.ReadFile("0008.png"), dir.ReadFile("0007.png"));
  EXPECT_LT(dir.ReadFile("0002.png").size(), 100000u);
}

TEST(HeadlessTest, KeysFromAStreamAreReadAsTheyAreNeeded) {
  std::istringstream in("a b\n<Ahead> c\nd\n");
  HeadlessFrontEnd frontEnd(in);
  EmulatedPc pc(PcConfig{}, frontEnd);
  EXPECT_EQ(pc.Keys().ReadKey(), 'a');
  EXPECT_EQ(pc.Keys().ReadKey(), 'b');
  // The line after b was not read yet when b was typed, so c waits for the next wait.
  EXPECT_FALSE(pc.Keys().KeyPressed());
  EXPECT_EQ(pc.Keys().ReadKey(), 'c');
  EXPECT_EQ(pc.Keys().ReadKey(), 'd');
  EXPECT_EQ(pc.Keys().ReadKey(), 3);
}

TEST(HeadlessTest, AWrongLineFromAStreamEndsTheProgram) {
  std::istringstream in("a\n<Nope>\n");
  HeadlessFrontEnd frontEnd(in);
  EmulatedPc pc(PcConfig{}, frontEnd);
  EXPECT_EQ(pc.Keys().ReadKey(), 'a');
  try {
    pc.Keys().ReadKey();
    FAIL() << "the program was not ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 2);
  }
}

// Endless 'x' without a line end, counting what is taken from it.
class EndlessLineBuffer final : public std::streambuf {
 public:
  std::size_t Taken() const { return taken_; }

 protected:
  int_type underflow() override { return 'x'; }
  int_type uflow() override {
    ++taken_;
    return 'x';
  }

 private:
  std::size_t taken_ = 0;
};

// Standard input that never ends a line (such as /dev/zero) is refused after the longest line
// instead of being read until the memory runs out.
TEST(HeadlessTest, AStreamWithoutLineEndsEndsTheProgramAfterTheLongestLine) {
  EndlessLineBuffer endless;
  std::istream in(&endless);
  HeadlessFrontEnd frontEnd(in);
  EmulatedPc pc(PcConfig{}, frontEnd);
  ::testing::internal::CaptureStderr();
  try {
    pc.Keys().ReadKey();
    ADD_FAILURE() << "the program was not ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 2);
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("longer than 65536 bytes"),
            std::string::npos);
  EXPECT_EQ(endless.Taken(), kMaxKeyLineBytes + 1);
}

}  // namespace
}  // namespace platform
