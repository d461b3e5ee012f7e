#include "printer/hard_copy.h"

#include <gtest/gtest.h>

#include "tests/printer/printer_test_pc.h"
#include "ui/program_context.h"

namespace {

using printer_test::Bytes;
using printer_test::TestPc;
namespace gd = platform::graphics_driver;

const Bytes kDefaultConfig{9, 64, 51, 24, 76, 255};
const Bytes kSetUp{13, 10, 27, 64, 27, 51, 24};  // the empty line, then ESC 64 ESC 51 24
const Bytes kClosing{27, 64, 7};

struct Pixel {
  int x;
  int y;
  int color = 15;
};

// The stream of a hard copy: set-up, each band's command, column bytes and CR LF, closing.
Bytes Stream(const Bytes& setUp, const Bytes& command, const std::vector<Bytes>& bands,
             const Bytes& closing) {
  Bytes stream = setUp;
  for (const Bytes& band : bands) {
    stream.insert(stream.end(), command.begin(), command.end());
    stream.insert(stream.end(), band.begin(), band.end());
    stream.push_back(13);
    stream.push_back(10);
  }
  stream.insert(stream.end(), closing.begin(), closing.end());
  return stream;
}

// Opens graphics in the mode, draws the pixels and prints with the configuration in place.
void PrintScreen(TestPc& pc, int driver, int mode, const std::vector<Pixel>& pixels) {
  platform::Graphics& gfx = pc.Pc().Gfx();
  gfx.InitGraph(driver, mode, "");
  ASSERT_EQ(gfx.GraphResult(), platform::graphics_error::kOk);
  for (const Pixel& p : pixels) {
    gfx.SetColor(p.color);
    gfx.Line(p.x, p.y, p.x, p.y);
  }
  ui::ProgramContext ctx(pc.Pc());
  printer::HardCopy(ctx, static_cast<std::uint16_t>(driver));
}

struct ScreenCase {
  const char* name;
  int driver;
  int mode;
  Bytes config;
  std::vector<Pixel> pixels;
  Bytes command;
  int bands;
  std::size_t bandBytes;
  // (band, byte within the band's columns, value): every other column byte is 0
  std::vector<std::tuple<int, std::size_t, std::uint8_t>> dots;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class HardCopyScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(HardCopyScreenTest, SendsBandsOfTheDrawnPixels) {
  const ScreenCase& c = GetParam();
  TestPc pc;
  pc.WriteConfig(c.config);
  PrintScreen(pc, c.driver, c.mode, c.pixels);

  std::vector<Bytes> bands(static_cast<std::size_t>(c.bands), Bytes(c.bandBytes, 0));
  for (const auto& [band, index, value] : c.dots)
    bands[static_cast<std::size_t>(band)][index] = value;
  const Bytes setUp{13, 10, 27, c.config[1], 27, c.config[2], c.config[3]};
  const Bytes closing{27, c.config[1], 7};
  EXPECT_EQ(pc.printer->bytes, Stream(setUp, c.command, bands, closing));
  EXPECT_EQ(pc.frontEnd.bells, 1);
  EXPECT_EQ(pc.AlarmChords(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HardCopyScreenTest,
    ::testing::Values(
        // 44 bands of 639 columns; column 0 and row maxY (349) never print.
        ScreenCase{"Ega9Needles",
                   gd::kEga,
                   1,
                   kDefaultConfig,
                   {{1, 0}, {5, 11}, {0, 20}, {10, 348}, {11, 349}, {639, 0}, {7, 7, 1}},
                   {27, 76, 127, 2},
                   44,
                   639,
                   {{0, 0, 0x80}, {1, 4, 0x10}, {43, 9, 0x08}, {0, 638, 0x80}, {0, 6, 0x01}}},
        // Bands of 4 rows printed 2 dots high, every column twice: 50 bands, n = 638.
        ScreenCase{"Cga9Needles",
                   gd::kCga,
                   0,
                   kDefaultConfig,
                   {{1, 0, 3}, {3, 5, 1}, {319, 198, 2}, {5, 199, 3}},
                   {27, 76, 126, 2},
                   50,
                   638,
                   {{0, 0, 0xC0},
                    {0, 1, 0xC0},
                    {1, 4, 0x30},
                    {1, 5, 0x30},
                    {49, 636, 0x0C},
                    {49, 637, 0x0C}}},
        // Three bytes a column; a second graphics code makes the command five bytes long.
        ScreenCase{
            "Ega24Needles",
            gd::kEga,
            1,
            {24, 64, 51, 24, 42, 33},
            {{1, 2}, {2, 5}, {3, 15}, {4, 0}},
            {27, 42, 33, 127, 2},
            44,
            639 * 3,
            {{0, 0, 0x03}, {0, 1, 0x80}, {0, 4, 0x01}, {0, 5, 0xC0}, {1, 8, 0x07}, {0, 9, 0xE0}}},
        ScreenCase{"Cga24Needles",
                   gd::kCga,
                   0,
                   {24, 27, 43, 40, 42, 39},
                   {{1, 2}, {2, 3}, {3, 4}},
                   {27, 42, 39, 126, 2},
                   50,
                   319 * 2 * 3,
                   {{0, 1, 0x0F},
                    {0, 2, 0xC0},
                    {0, 4, 0x0F},
                    {0, 5, 0xC0},
                    {0, 8, 0x3F},
                    {0, 11, 0x3F},
                    {1, 12, 0xFC},
                    {1, 15, 0xFC}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Hercules draws its charts in colour 0 on a lit screen: colour 0 prints.
TEST(HardCopyTest, HerculesPrintsThePixelsOfColourZero) {
  TestPc pc(platform::Adapter::kHerc);
  pc.WriteConfig(kDefaultConfig);
  PrintScreen(pc, gd::kHercMono, 0, {{1, 0, 1}, {719, 9, 1}});

  // 720 x 348: 44 bands of 719 columns; the last band has only rows 344 to 346.
  std::vector<Bytes> bands(44, Bytes(719, 0xFF));
  bands[0][0] = 0x7F;
  bands[1][718] = 0xBF;
  bands[43].assign(719, 0xE0);
  EXPECT_EQ(pc.printer->bytes, Stream(kSetUp, {27, 76, 207, 2}, bands, kClosing));
}

TEST(HardCopyTest, OtherPrinterTypeSendsOnlySetUpAndClosing) {
  TestPc pc;
  pc.WriteConfig({7, 64, 51, 24, 76, 255});
  PrintScreen(pc, gd::kEga, 1, {{1, 0}});
  EXPECT_EQ(pc.printer->bytes, Stream(kSetUp, {}, {}, kClosing));
  EXPECT_EQ(pc.frontEnd.bells, 1);
}

TEST(HardCopyTest, EscapeBetweenBandsStopsAndCloses) {
  TestPc pc;
  pc.WriteConfig(kDefaultConfig);
  // The first look at the keyboard is the printer wait's, the second follows band 1.
  pc.frontEnd.keysAtPoll[2] = printer_test::kEscape;
  PrintScreen(pc, gd::kEga, 1, {{1, 0}});
  Bytes band(639, 0);
  band[0] = 0x80;
  EXPECT_EQ(pc.printer->bytes, Stream(kSetUp, {27, 76, 127, 2}, {band}, kClosing));
  EXPECT_EQ(pc.frontEnd.bells, 1);
}

TEST(HardCopyTest, OtherKeyDuringPrintingIsSwallowed) {
  TestPc pc;
  pc.WriteConfig(kDefaultConfig);
  pc.frontEnd.keysAtPoll[2] = printer_test::ExtendedKey(35);  // Alt-H: 0, then its scan code
  pc.frontEnd.keysAtPoll[5] = printer_test::Key('m');
  PrintScreen(pc, gd::kEga, 1, {});
  EXPECT_EQ(pc.printer->bytes.size(), kSetUp.size() + 44 * (4 + 639 + 2) + kClosing.size());
  EXPECT_TRUE(pc.Pc().KeyBufferEmpty());
}

struct ConfigFileCase {
  const char* name;
  std::optional<Bytes> onC;
  std::optional<Bytes> onA;  // drive A: made current before the hard copy
  bool prints;
};
void PrintTo(const ConfigFileCase& c, std::ostream* os) {
  *os << c.name;
}

class HardCopyConfigTest : public ::testing::TestWithParam<ConfigFileCase> {};

TEST_P(HardCopyConfigTest, ReadsDruckerKfgOfTheCurrentDrive) {
  const ConfigFileCase& c = GetParam();
  TestPc pc;
  pc.driveA = std::make_unique<printer_test::TempDir>();
  if (c.onC) pc.WriteConfig(*c.onC);
  if (c.onA) printer_test::WriteFile(pc.driveA->Path() / "drucker.kfg", *c.onA);
  if (c.onA) pc.Pc().DosServices().SelectDrive(0);

  PrintScreen(pc, gd::kEga, 1, {});
  if (c.prints) {
    ASSERT_GE(pc.printer->bytes.size(), kSetUp.size());
    EXPECT_EQ(Bytes(pc.printer->bytes.begin(), pc.printer->bytes.begin() + 7), kSetUp);
    EXPECT_EQ(pc.AlarmChords(), 0);
  } else {
    EXPECT_TRUE(pc.printer->bytes.empty());
    EXPECT_EQ(pc.AlarmChords(), 1);
    EXPECT_EQ(pc.frontEnd.now, 2000);
    EXPECT_EQ(pc.frontEnd.bells, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HardCopyConfigTest,
    ::testing::Values(ConfigFileCase{"Missing", std::nullopt, std::nullopt, false},
                      ConfigFileCase{"ShorterThanSixBytes", Bytes{9, 64, 51, 24, 76}, std::nullopt,
                                     false},
                      ConfigFileCase{"LongerThanSixBytes", Bytes{9, 64, 51, 24, 76, 255, 1, 2},
                                     std::nullopt, true},
                      ConfigFileCase{"OnTheDriveChosenLast", std::nullopt, kDefaultConfig, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A printer that dies in the middle: PrintByte gives up after its limit, the hard copy ends
// with the alarm chord instead of hanging, and nothing more is sent.
TEST(HardCopyTest, PrinterThatStaysBusyEndsTheHardCopy) {
  TestPc pc;
  pc.WriteConfig(kDefaultConfig);
  pc.printer->capacity = 1000;
  PrintScreen(pc, gd::kEga, 1, {});
  EXPECT_EQ(pc.printer->bytes.size(), 1000u);
  EXPECT_EQ(pc.AlarmChords(), 1);
  EXPECT_EQ(pc.frontEnd.bells, 0);
  // One second of status wait, the limit, two seconds of chord.
  EXPECT_GE(pc.frontEnd.now, 1000 + printer::kPrinterBusyLimitMs + 2000);
  EXPECT_LT(pc.frontEnd.now, 1000 + printer::kPrinterBusyLimitMs + 2000 + 100);
}

// A printer still busy with earlier lines: PrintByte waits for it, well within its limit, and
// the hard copy goes on.
TEST(HardCopyTest, BusyPrinterIsWaitedFor) {
  TestPc pc;
  pc.WriteConfig(kDefaultConfig);
  pc.printer->busyChecks = 200;
  PrintScreen(pc, gd::kEga, 1, {});
  EXPECT_EQ(pc.printer->busyChecks, 0);
  EXPECT_EQ(pc.printer->bytes.size(), kSetUp.size() + 44 * (4 + 639 + 2) + kClosing.size());
  EXPECT_GT(pc.frontEnd.now, 1000) << "waited beyond the status wait";
  EXPECT_LT(pc.frontEnd.now, 1000 + printer::kPrinterBusyLimitMs);
  EXPECT_EQ(pc.AlarmChords(), 0);
  EXPECT_EQ(pc.frontEnd.bells, 1);
}

struct ReadyCase {
  const char* name;
  Bytes statuses;
  std::map<int, platform::KeyPress> keys;  // at the n-th pass
  bool deviceTakesLine;
  bool ready;
  int alarms;
  int passes;
  int bells;
};
void PrintTo(const ReadyCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterReadyTest : public ::testing::TestWithParam<ReadyCase> {};

TEST_P(PrinterReadyTest, WaitsGivesUpOrLetsTheDeviceDecide) {
  const ReadyCase& c = GetParam();
  TestPc pc;
  pc.statuses = c.statuses;
  pc.frontEnd.keysAtPoll = c.keys;
  // A device that takes nothing is a printer that is off line once the script has run out.
  if (!c.deviceTakesLine) pc.printer->capacity = 0;
  ui::ProgramContext ctx(pc.Pc());

  EXPECT_EQ(printer::PrinterReady(ctx), c.ready);
  EXPECT_EQ(pc.AlarmChords(), c.alarms);
  EXPECT_EQ(pc.frontEnd.polls, c.passes);
  EXPECT_EQ(pc.frontEnd.now, c.passes * 1000 + c.alarms * 2000);
  EXPECT_EQ(pc.frontEnd.bells, c.bells);
  const Bytes emptyLine{13, 10};
  EXPECT_EQ(pc.printer->bytes, c.deviceTakesLine ? emptyLine : Bytes());
}

const platform::KeyPress kQ = printer_test::Key('Q');
const platform::KeyPress kq = printer_test::Key('q');
const platform::KeyPress kX = printer_test::Key('x');

INSTANTIATE_TEST_SUITE_P(
    StatusTable, PrinterReadyTest,
    ::testing::Values(
        ReadyCase{"Ready", {0xDF, 0xDF}, {}, true, true, 0, 1, 0},
        // Ready at once: the empty line's outcome is not consulted.
        ReadyCase{"ReadyDeviceFails", {0xDF, 0xDF}, {}, false, true, 0, 1, 0},
        ReadyCase{"OffLineThenReady", {0xCF, 0xCF, 0xDF, 0xDF}, {}, true, true, 1, 2, 0},
        ReadyCase{"PaperEndThenReady", {0xEF, 0xEF, 0xDF, 0xDF}, {}, true, true, 1, 2, 0},
        ReadyCase{"PaperEndErrorThenReady", {0xF7, 0xF7, 0xDF, 0xDF}, {}, true, true, 1, 2, 0},
        // Both readings must show ready; a ready second reading alone sounds nothing.
        ReadyCase{"ReadyOnlyOnSecondReading", {0xCF, 0xDF, 0xDF, 0xDF}, {}, true, true, 0, 2, 0},
        ReadyCase{"ReadyOnlyOnFirstReading", {0xDF, 0xCF, 0xDF, 0xDF}, {}, true, true, 1, 2, 0},
        // An unexpected status gives up at once; the device decides.
        ReadyCase{"UnexpectedDeviceTakesLine", {0xDF, 0x7F}, {}, true, true, 1, 1, 0},
        ReadyCase{"UnexpectedDeviceFails", {0xDF, 0x7F}, {}, false, false, 1, 1, 1},
        // The key of the same pass is read after the status: it takes the place of the ESC that
        // an unexpected status gives, and the wait goes on.
        ReadyCase{"UnexpectedThenOtherKeyKeepsWaiting",
                  {0xDF, 0x7F, 0xDF, 0xDF},
                  {{1, kX}},
                  true,
                  true,
                  1,
                  2,
                  0},
        ReadyCase{"EscapeWhileOffLine",
                  {0xCF, 0xCF, 0xCF, 0xCF},
                  {{2, printer_test::kEscape}},
                  false,
                  false,
                  2,
                  2,
                  1},
        ReadyCase{"UpperQWhileOffLine", {0xCF, 0xCF}, {{1, kQ}}, false, false, 1, 1, 1},
        ReadyCase{
            "LowerQWhileOffLineDeviceTakesLine", {0xCF, 0xCF}, {{1, kq}}, true, true, 1, 1, 0},
        ReadyCase{
            "OtherKeyKeepsWaiting", {0xCF, 0xCF, 0xDF, 0xDF}, {{1, kX}}, true, true, 1, 2, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
