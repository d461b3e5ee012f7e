#include "platform/pc/printer_port.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::TempDir;

struct PrinterRig {
  explicit PrinterRig(std::filesystem::path file)
      : pc(PcConfig{.printerFile = std::move(file)}, frontEnd) {}
  HeadlessFrontEnd frontEnd{std::vector<ScriptedKey>{}};
  EmulatedPc pc;
};

// Bytes of the BIOS print call and of the DOS device "LPT1" reach the file in the order sent,
// appended to what it held.
TEST(PrinterPortTest, EveryByteGoesToTheFileInOrder) {
  TempDir dir;
  dir.WriteFile("LPT1.PRN", "before|");
  PrinterRig rig(dir.Path() / "LPT1.PRN");
  PrinterPort& port = rig.pc.Printer();
  EXPECT_EQ(port.ReadStatusPort(), 0xDF);
  EXPECT_EQ(port.BiosStatus(), 0x90);
  EXPECT_EQ(port.BiosPrint(0x1B), 0x90);
  std::unique_ptr<RecordFile> device;
  ASSERT_EQ(rig.pc.DosServices().OpenFile("LPT1", 2, OpenMode::kCreate, device), 0);
  const std::uint8_t bytes[] = {0x00, 0xFF};
  EXPECT_EQ(device->WriteRecord(bytes), 0);
  EXPECT_EQ(port.BiosPrint('\n'), 0x90);
  EXPECT_TRUE(rig.pc.PrinterOutput().Flush());
  EXPECT_EQ(dir.ReadFile("LPT1.PRN"), std::string("before|\x1B\x00\xFF\n", 11));
}

TEST(PrinterPortTest, AFileThatCannotBeWrittenIsOffLine) {
  TempDir dir;
  PrinterRig rig(dir.Path() / "missing" / "LPT1.PRN");
  PrinterPort& port = rig.pc.Printer();
  EXPECT_EQ(port.ReadStatusPort(), 0xCF);
  EXPECT_EQ(port.BiosStatus(), 0x08);
  EXPECT_EQ(port.BiosPrint('x'), 0x08);
  // Once the directory exists the printer is ready again.
  std::filesystem::create_directory(dir.Path() / "missing");
  EXPECT_EQ(port.ReadStatusPort(), 0xDF);
  EXPECT_EQ(port.BiosPrint('x'), 0x90);
  EXPECT_TRUE(rig.pc.PrinterOutput().Flush());
  EXPECT_EQ(dir.ReadFile("missing/LPT1.PRN"), "x");
}

TEST(PrinterPortTest, NoSinkAndNoFileIsOffLine) {
  HeadlessFrontEnd frontEnd(std::vector<ScriptedKey>{});
  EmulatedPc pc(PcConfig{}, frontEnd);
  EXPECT_EQ(pc.Printer().ReadStatusPort(), 0xCF);
  pc.PressPrintScreen();  // nothing to print to, and nothing breaks
  EXPECT_FALSE(pc.PrinterOutput().Writable());
}

}  // namespace
}  // namespace platform
