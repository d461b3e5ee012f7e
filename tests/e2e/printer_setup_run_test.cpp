// printer_setup as a whole program in the headless front end, started the way its main starts it.
#include <gtest/gtest.h>

#include "platform/launcher/launcher.h"
#include "setup/printer_setup.h"
#include "tests/printer/printer_test_pc.h"

namespace {

using printer_test::Bytes;

// Takes the arguments by value because argv points into these strings, which must stay writable
// and alive until RunProgram returns its exit code.
int RunPrinterSetupProgram(std::vector<std::string> args) {
  // The program name has to go in before argv is filled, since inserting shifts the strings and
  // can reallocate them.
  args.insert(args.begin(), "printer_setup");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return platform::RunProgram(static_cast<int>(argv.size()), argv.data(),
                              platform::ProgramInfo{"printer_setup", "", ""},
                              [](platform::Pc& pc) { setup::RunPrinterSetup(pc); });
}

TEST(PrinterSetupRunTest, WritesDruckerKfgOnTheStartDrive) {
  printer_test::TempDir dir;
  printer_test::WriteText(dir.Path() / "keys.txt", "<Enter> 2 4 <Enter> <Ctrl-X>\n");
  // Drive C starts as an empty folder of its own, so no earlier DRUCKER.KFG can supply the values
  // on the first screen.
  std::filesystem::create_directory(dir.Path() / "c");
  const int exitCode = RunPrinterSetupProgram(
      {"--frontend=headless", "--keys=" + (dir.Path() / "keys.txt").string(),
       "--drive-c=" + (dir.Path() / "c").string(), "--screens=" + (dir.Path() / "screens").string(),
       "--printer=" + (dir.Path() / "LPT1.PRN").string()});
  EXPECT_EQ(exitCode, 0);
  // The leading 0x18 is 24, as typed with the keys 2 and 4.
  EXPECT_EQ(printer_test::ReadFile(dir.Path() / "c" / "DRUCKER.KFG"),
            (Bytes{0x18, 0x40, 0x33, 0x18, 0x4C, 0xFF}));
  // The first dump still has 9, the value before the typing.
  const Bytes firstScreen = printer_test::ReadFile(dir.Path() / "screens" / "0001.txt");
  const std::string text(firstScreen.begin(), firstScreen.end());
  EXPECT_NE(text.find("Drucker-Typ 9 oder 24 :    9"), std::string::npos) << text;
  // Nothing was printed, so there is no printout and no picture of one.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    // The iterator does not descend into screens, so pictures there would not count.
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
  }
}

TEST(PrinterSetupRunTest, WrongPrinterOptionsAreRefused) {
  for (const char* option :
       {"--printer-status=ready,busy", "--printer-status=", "--printer-command="}) {
    // Exit code 2 sets a refusal apart from the 0 of a finished run; an empty value is refused for
    // both options.
    EXPECT_EQ(RunPrinterSetupProgram({"--frontend=headless", option}), 2) << option;
  }
}

}  // namespace
