#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/printout/printer_sinks.h"
#include "platform/printout/printer_stream.h"
#include "platform/printout/printout_page.h"
#include "platform/printout/printout_recorder.h"
#include "tests/printer/printer_test_pc.h"

namespace {

using platform::printout::BitImageMode;
using platform::printout::DotRun;
using platform::printout::kPageMargin;
using platform::printout::ParsePrinterStream;
using platform::printout::PrinterCommand;
using printer_test::Bytes;
using Kind = PrinterCommand::Kind;

// A command in short: its kind and what it carries.
struct Read {
  Kind kind;
  int amount = 0;
  BitImageMode mode{};
  Bytes columns{};
  std::string what{};
  bool operator==(const Read&) const = default;
};

std::vector<Read> Summary(const Bytes& stream) {
  std::vector<Read> reads;
  for (const PrinterCommand& c : ParsePrinterStream(stream)) {
    reads.push_back({c.kind, c.kind == Kind::kLineSpacing ? c.amount : 0,
                     c.kind == Kind::kBitImage ? c.mode : BitImageMode{}, c.columns, c.what});
  }
  return reads;
}

void PrintTo(const Read& r, std::ostream* os) {
  *os << "{kind " << static_cast<int>(r.kind) << ", amount " << r.amount << ", dpi " << r.mode.dpi
      << "x" << r.mode.dots << ", " << r.columns.size() << " bytes, \"" << r.what << "\"}";
}

struct StreamCase {
  const char* name;
  Bytes stream;
  std::vector<Read> reads;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PrinterStreamTest, ReadsTheCommands) {
  EXPECT_EQ(Summary(GetParam().stream), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PrinterStreamTest,
    ::testing::Values(
        StreamCase{"SetUpOfAHardCopy",
                   {13, 10, 27, 64, 27, 51, 24},
                   {{Kind::kCarriageReturn},
                    {Kind::kLineFeed},
                    {Kind::kInitialise},
                    {Kind::kLineSpacing, 24}}},
        // Column data may hold any byte, ESC @ 7 included.
        StreamCase{
            "ColumnDataIsNotReadAsCommands",
            {27, 'L', 3, 0, 27, 64, 7, 27, 64, 7},
            {{Kind::kBitImage, 0, {120, 8}, {27, 64, 7}}, {Kind::kInitialise}, {Kind::kBell}}},
        StreamCase{"FixedDensities",
                   {27, 'K', 1, 0, 1, 27, 'Y', 1, 0, 2, 27, 'Z', 0, 0},
                   {{Kind::kBitImage, 0, {60, 8}, {1}},
                    {Kind::kBitImage, 0, {120, 8}, {2}},
                    {Kind::kBitImage, 0, {240, 8}, {}}}},
        StreamCase{
            "BitImageWithDensityByte",
            {27, '*', 39, 1, 0, 1, 2, 3, 27, '*', 5, 2, 0, 9, 8},
            {{Kind::kBitImage, 0, {180, 24}, {1, 2, 3}}, {Kind::kBitImage, 0, {72, 8}, {9, 8}}}},
        StreamCase{"LargeCountUsesTheHighByte",
                   [] {
                     Bytes s{27, 'L', 0, 1};
                     s.resize(4 + 256, 0x55);
                     return s;
                   }(),
                   {{Kind::kBitImage, 0, {120, 8}, Bytes(256, 0x55)}}},
        // An unknown code loses the rest of the line; the carriage return is read again.
        StreamCase{"UnknownCodeSkipsToTheLineEnd",
                   {27, 'E', 5, 0, 1, 13, 10},
                   {{Kind::kUnread, 0, {}, {}, "ESC 69 und 3 Bytes danach"},
                    {Kind::kCarriageReturn},
                    {Kind::kLineFeed}}},
        StreamCase{
            "UnknownDensity",
            {27, '*', 9, 1, 0, 1, 13},
            {{Kind::kUnread, 0, {}, {}, "ESC * 9 und 3 Bytes danach"}, {Kind::kCarriageReturn}}},
        StreamCase{"StreamEndsInsideACommand",
                   {27, 'A'},
                   {{Kind::kUnread, 0, {}, {}, "ESC 65 unvollständig"}}},
        StreamCase{"StreamEndsInsideTheGraphicsData",
                   {27, '*', 33, 5, 0, 1, 2},
                   {{Kind::kUnread, 0, {}, {}, "ESC 42 mit 15 Bytes Grafikdaten, nur 2 erhalten"}}},
        StreamCase{"TextAndControlCodes",
                   {'A', 12, 7},
                   {{Kind::kText}, {Kind::kUnread, 0, {}, {}, "Steuerzeichen 12"}, {Kind::kBell}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PrintoutLayoutTest, PlacesNineNeedleDotsByLineSpacing) {
  // ESC 3 24, a band of two columns at 120 dpi, the next line, one column.
  const auto page = platform::printout::LayOutPrintout(
      ParsePrinterStream({27, '3', 24, 27, 'L', 2, 0, 0x80, 0x81, 13, 10, 27, 'L', 1, 0, 0x01}));
  const int m = kPageMargin;
  EXPECT_EQ(page.needles, 9);
  // Columns 1/120 inch = 18 units wide, dots 1/72 inch = 30 units high; a line 24/216 inch.
  EXPECT_EQ(page.dots,
            (std::vector<DotRun>{
                {m, m, 36, 30}, {m + 18, m + 7 * 30, 18, 30}, {m, m + 240 + 7 * 30, 18, 30}}));
  EXPECT_TRUE(page.notes.empty());
}

TEST(PrintoutLayoutTest, TwentyFourDotGraphicsMakeATwentyFourNeedlePrinter) {
  // ESC 3 24 is then 24/180 inch; the 24 dots of a column are 1/180 inch apart.
  const auto page = platform::printout::LayOutPrintout(ParsePrinterStream(
      {27, '3', 24, 10, 27, '*', 33, 1, 0, 0x80, 0x00, 0x01, 27, 'A', 12, 10, 27, '@', 10}));
  const int m = kPageMargin;
  EXPECT_EQ(page.needles, 24);
  EXPECT_EQ(page.dots, (std::vector<DotRun>{{m, m + 288, 18, 12}, {m, m + 288 + 23 * 12, 18, 12}}));
}

TEST(PrintoutLayoutTest, NotesWhatItCouldNotReadOrShow) {
  Bytes stream{27, 'E', 1, 2, 13, 'H', 'i'};
  for (int i = 0; i < 80; ++i) stream.push_back(10);  // 80 lines of 1/6 inch: past the page
  stream.insert(stream.end(), {27, 'K', 1, 0, 0xFF});
  const auto page = platform::printout::LayOutPrintout(ParsePrinterStream(stream));
  EXPECT_TRUE(page.dots.empty());
  EXPECT_EQ(page.notes, (std::vector<std::string>{"Nicht gelesen: ESC 69 und 2 Bytes danach (ab "
                                                  "Byte 0)",
                                                  "2 Textzeichen nicht gezeigt",
                                                  "Der Ausdruck reicht über die Seite hinaus"}));
}

PrinterCommand BitImage(BitImageMode mode, std::size_t columns, std::uint8_t fill) {
  PrinterCommand command;
  command.kind = Kind::kBitImage;
  command.mode = mode;
  command.columns.assign(columns * static_cast<std::size_t>(mode.dots / 8), fill);
  return command;
}

// The head stops at the paper's edge: a stream far longer or wider than any page still gives a
// page, with the dots that fit and the note that the rest was cut off.
TEST(PrintoutLayoutTest, StopsAtTheEdgesOfThePaper) {
  PrinterCommand lineFeed;
  lineFeed.kind = Kind::kLineFeed;
  PrinterCommand carriageReturn;
  carriageReturn.kind = Kind::kCarriageReturn;
  PrinterCommand widestSpacing;  // ESC A 255 on 24 needles: 255/60 inch a line
  widestSpacing.kind = Kind::kLineSpacing;
  widestSpacing.unit = platform::printout::LineSpacingUnit::kSpacingLine;
  widestSpacing.amount = 255;
  const PrinterCommand dot24 = BitImage({60, 24}, 1, 0x80);

  platform::printout::PrintoutLayout tall(24);
  tall.Apply(widestSpacing);
  for (int i = 0; i < 300000; ++i) tall.Apply(lineFeed);
  tall.Apply(dot24);
  const auto tallPage = tall.Finish();
  EXPECT_TRUE(tallPage.dots.empty());
  EXPECT_EQ(tallPage.notes,
            (std::vector<std::string>{"Der Ausdruck reicht über die Seite hinaus"}));

  // A thousand lines of the most columns a command can have (65535 at 60 dpi, 30 m each), then
  // the head goes back: the next line starts at the left margin again.
  const PrinterCommand widest = BitImage({60, 8}, 65535, 0x00);
  platform::printout::PrintoutLayout wide(9);
  for (int i = 0; i < 1000; ++i) wide.Apply(widest);
  wide.Apply(BitImage({60, 8}, 1, 0x80));
  wide.Apply(carriageReturn);
  wide.Apply(lineFeed);
  wide.Apply(BitImage({60, 8}, 1, 0x80));
  const auto widePage = wide.Finish();
  const int m = kPageMargin;
  // 1/6 inch down, one column of 1/60 inch, a dot of 1/72 inch.
  EXPECT_EQ(widePage.dots, (std::vector<DotRun>{{m, m + 360, 36, 30}}));
  EXPECT_EQ(widePage.notes,
            (std::vector<std::string>{"Der Ausdruck reicht über die Seite hinaus"}));
}

// The raw file is written in pieces: what a printout sent is there once it has ended.
TEST(PictureRecordingSinkTest, TheRawFileHasEachPrintoutWhenItEnds) {
  printer_test::TempDir dir;
  const auto raw = dir.Path() / "LPT1.PRN";
  const Bytes hardCopy{13, 10, 27, 64, 27, 51, 24, 27, 76, 1, 0, 0xFF, 13, 10, 27, 64, 7};
  platform::printout::PictureRecordingSink sink(std::make_shared<platform::FilePrinterSink>(raw),
                                                dir.Path() / "LPT1");
  for (int printout = 1; printout <= 2; ++printout) {
    for (std::uint8_t byte : hardCopy) ASSERT_TRUE(sink.Write({&byte, 1}));
    EXPECT_EQ(printer_test::ReadFile(raw).size(), hardCopy.size() * printout);
  }
  // A stream that is no printout reaches the file when the buffer is full.
  const Bytes text(platform::kPrinterBufferBytes, 'x');
  ASSERT_TRUE(sink.Write(text));
  EXPECT_EQ(printer_test::ReadFile(raw).size(), hardCopy.size() * 2 + text.size());
}

TEST(PrinterStatusListTest, ReadsNamesAndHexValues) {
  std::string error;
  EXPECT_EQ(platform::printout::ParsePrinterStatusList("CF,cf,DF,0x7f", error),
            (Bytes{0xCF, 0xCF, 0xDF, 0x7F}));
  EXPECT_EQ(platform::printout::ParsePrinterStatusList("ready,OFFLINE,paperend,error", error),
            (Bytes{0xDF, 0xCF, 0xEF, 0xF7}));
  for (const char* wrong : {"", "CF,,DF", "busy", "123", "0x", "DF,"}) {
    error.clear();
    EXPECT_FALSE(platform::printout::ParsePrinterStatusList(wrong, error)) << wrong;
    EXPECT_FALSE(error.empty()) << wrong;
  }
}

TEST(ScriptedStatusSinkTest, AnswersTheScriptThenThePrinter) {
  auto printer = std::make_shared<printer_test::MemoryPrinter>();
  printer->capacity = 0;
  platform::printout::ScriptedStatusSink sink(printer, {0xDF, 0xEF});
  EXPECT_EQ(sink.PortStatus(), 0xDF);
  EXPECT_EQ(sink.PortStatus(), 0xEF);
  EXPECT_EQ(sink.PortStatus(), 0xCF);
  EXPECT_EQ(sink.BiosStatus(), 0x08);
}

TEST(CommandPrinterSinkTest, PassesTheBytesToTheCommand) {
  printer_test::TempDir dir;
  const auto out = dir.Path() / "out.prn";
  const Bytes bytes{27, 64, 0, 255, 13, 10};
  {
    platform::printout::CommandPrinterSink sink("cat > '" + out.string() + "'");
    EXPECT_EQ(sink.PortStatus(), 0xDF);
    EXPECT_TRUE(sink.Write(bytes));
    EXPECT_TRUE(sink.Write(bytes));
  }
  Bytes twice = bytes;
  twice.insert(twice.end(), bytes.begin(), bytes.end());
  EXPECT_EQ(printer_test::ReadFile(out), twice);
}

TEST(CommandPrinterSinkTest, CommandThatEndsPutsThePrinterOffLine) {
  platform::printout::CommandPrinterSink sink("exit 0");
  const Bytes bytes(512, 0);
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) {
    failed = !sink.Write(bytes);
    if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(failed);
  EXPECT_FALSE(sink.Writable());
  EXPECT_EQ(sink.PortStatus(), 0xCF);
}

// A command for the sink that writes its process id to a file and then takes nothing, ever.
struct SilentCommand {
  SilentCommand() : pidFile(dir.Path() / "command.pid") {}
  std::string Command() const { return "echo $$ > '" + pidFile.string() + "'; exec sleep 600"; }
  // Waits (a few seconds at most) until the command has started.
  void WaitStarted() const {
    for (int i = 0; i < 500 && printer_test::ReadFile(pidFile).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Whether the command's process is still there; false before it has started.
  bool Running() const {
    const Bytes text = printer_test::ReadFile(pidFile);
    const pid_t pid = static_cast<pid_t>(std::atoi(std::string(text.begin(), text.end()).c_str()));
    return pid > 0 && ::kill(pid, 0) == 0;
  }
  printer_test::TempDir dir;
  std::filesystem::path pidFile;
};

// Offers bytes as the hard copy does, each after the BIOS reports the printer not busy, until
// the sink has been busy for polls checks in a row 10 ms apart; the bytes it took.
std::size_t FeedUntilBusy(platform::PrinterSink& sink, int polls) {
  std::size_t taken = 0;
  for (int busy = 0; busy < polls;) {
    if ((sink.BiosStatus() & 0x80) == 0) {
      ++busy;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    busy = 0;
    const std::uint8_t byte = 0x55;
    if (sink.Write({&byte, 1})) ++taken;
  }
  return taken;
}

// A command that takes nothing is a busy printer that reads off line; once that has lasted the
// limit the command is ended and the printer is dead: busy with an error, off line, and it takes
// nothing more.
TEST(CommandPrinterSinkTest, ACommandThatNeverReadsIsGivenUpAfterTheLimit) {
  SilentCommand silent;
  platform::printout::CommandPrinterSink sink(silent.Command(), 100);
  const std::size_t taken = FeedUntilBusy(sink, 1);
  EXPECT_GE(taken, platform::kPrinterBufferBytes);
  EXPECT_EQ(sink.BiosStatus(), 0x10);
  EXPECT_EQ(sink.PortStatus(), 0xCF);
  silent.WaitStarted();
  EXPECT_TRUE(silent.Running());
  // Ten times the limit at most, for a machine under load.
  for (int check = 0; check < 100 && sink.Writable(); ++check) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sink.BiosStatus();
  }
  EXPECT_FALSE(sink.Writable());
  EXPECT_EQ(sink.BiosStatus(), 0x08);
  EXPECT_EQ(sink.PortStatus(), 0xCF);
  const std::uint8_t byte = 0;
  EXPECT_FALSE(sink.Write({&byte, 1}));
  EXPECT_FALSE(silent.Running());
}

// At the end of a printout, and of the run, the sink waits for the command to take the rest:
// the queue of a slow printer gets the whole stream.
TEST(CommandPrinterSinkTest, ACommandThatStartsLateGetsTheRestAtTheEndOfAPrintout) {
  printer_test::TempDir dir;
  const auto out = dir.Path() / "out.prn";
  std::size_t taken = 0;
  {
    platform::printout::CommandPrinterSink sink("sleep 0.3; cat > '" + out.string() + "'");
    taken = FeedUntilBusy(sink, 1);
    EXPECT_EQ(sink.BiosStatus(), 0x10);
    EXPECT_TRUE(sink.Flush());
    EXPECT_EQ(sink.BiosStatus(), 0x90);
    const std::uint8_t more = 0x55;
    EXPECT_TRUE(sink.Write({&more, 1}));
    ++taken;
  }
  EXPECT_EQ(printer_test::ReadFile(out), Bytes(taken, 0x55));
}

// A program ended from outside does not wait for its printer: however long the limit, the end
// comes at once and the command is ended with it.
TEST(CommandPrinterSinkTest, AnAbandonedSinkEndsTheCommandWithoutWaiting) {
  SilentCommand silent;
  {
    platform::printout::CommandPrinterSink sink(silent.Command(), 24 * 3600 * 1000);
    FeedUntilBusy(sink, 1);
    silent.WaitStarted();
    ASSERT_TRUE(silent.Running());
    sink.Abandon();
  }
  EXPECT_FALSE(silent.Running());
}

}  // namespace
