/*
 * Checks the DOS file services that run on host directories, from the name rules up to a whole
 * emulated PC. The first tests call the pure name functions: 8.3 names, search masks, device names
 * and file name errors. The others use the DosTest fixture, which builds an EmulatedPc over a
 * temporary directory and reaches its Dos through dos(). OpenFile hands out a RecordFile that
 * reads and writes whole records until Close, and failures come back as result codes, not
 * exceptions. A test that needs its own configuration calls Pc() before it uses dos().
 */
#include "platform/pc/dos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/headless/headless_front_end.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/emulated_pc.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::MemoryPrinterSink;
using testing::TempDir;
namespace fs = std::filesystem;

TEST(DosNamesTest, EightThreeNames) {
  // An accepted name comes back in upper case and an unusable one as an empty optional. A dot has
  // to have something on both sides, so ".profile" and "A." are refused.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"tag1.kv2", "TAG1.KV2"},
      {"PRN&.KV2", "PRN&.KV2"},
      {"ABCDEFGH.TXT", "ABCDEFGH.TXT"},
      {"README", "README"},
      {"ABCDEFGHI", {}},
      {"A.TEXT", {}},
      {".profile", {}},
      {"a.b.c", {}},
      {"A.", {}},
      {"a b.kv2", {}},
      {"Grüße", {}},
      {"a*.kv2", {}},
      {"", {}},
  };
  for (const auto& [name, dosName] : cases) EXPECT_EQ(DosName(name), dosName) << name;
}

TEST(DosNamesTest, MasksMatchTheDosWay) {
  struct Case {
    std::string mask;
    std::string name;
    std::optional<bool> matches;
  };
  // An empty result means that the mask itself is invalid. A '?' also matches the end of a part,
  // so "T?G?" fits TAG, but "TA?" has no place for the S of TAGS. What follows a '*' within a part
  // is ignored, so "*X" matches TAG. A mask without a dot asks for an empty extension, so "*"
  // misses TAG1.KV2.
  const Case cases[] = {
      {"*.KV2", "TAG1.KV2", true},
      {"*.kv2", "TAG1.KV2", true},
      {"*.KV2", "TAG1.KV", false},
      {"*.KV2", "KV2", false},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "TAG1.KV2", false},
      {"T?G?.*", "TAG1.KV2", true},
      {"T?G?.*", "TAG.KV2", true},
      {"TA?.KV2", "TAGS.KV2", false},
      {"*X.KV2", "TAG.KV2", true},
      {"????????.???", "A.B", true},
      {"TAG1.KV2", "TAG1.KV2", true},
      {"", "A", {}},
      {"A.B.C", "A", {}},
      {"A B", "A", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
  }
}

TEST(DosNamesTest, DevicesAndFileNameErrors) {
  EXPECT_EQ(DeviceOf("lpt1"), DosDevice::kPrinter);
  EXPECT_EQ(DeviceOf("PRN.KV2"), DosDevice::kPrinter);
  EXPECT_EQ(DeviceOf("nul"), DosDevice::kNul);
  // The extension and the case do not matter to a device name, but the rest has to match in full:
  // "aux.txt" is a device, while "PRN&.KV2" and "CONS" below are ordinary names.
  for (const char* name : {"CON", "aux.txt", "COM1", "COM4", "LPT2", "LPT3"}) {
    EXPECT_EQ(DeviceOf(name), DosDevice::kUnavailable) << name;
  }
  for (const char* name : {"PRN&.KV2", "LPT", "COM5", "CONS", "LPT4"}) {
    EXPECT_EQ(DeviceOf(name), DosDevice::kNone) << name;
  }
  // A name with a path or a drive letter gives 3, even if it would otherwise be fine. A name that
  // is merely no valid 8.3 name gives 2, and that includes wildcards and control characters.
  const std::pair<std::string, int> names[] = {
      {"SIM.KV2", 0},   {"../SIM.KV2", 3}, {"/etc/passwd", 3}, {"SUB\\SIM.KV2", 3},
      {"C:SIM.KV2", 3}, {"..", 3},         {"A\x01.KV2", 2},   {"TOOLONGNAME.KV2", 2},
      {"SIM.KV22", 2},  {"", 2},           {"S*M.KV2", 2},
  };
  for (const auto& [name, error] : names) EXPECT_EQ(CheckFileName(name), error) << name;
}

// Drive C: is a temporary directory with a sibling outside it; A: is mapped to a directory
// that does not exist (no diskette), B: and D: are not mapped.
class DosTest : public ::testing::Test {
 protected:
  // The PC is not built here, so that a test can still choose its configuration. The file next to
  // the directory of drive C: is there to show whether an access gets outside.
  DosTest() {
    fs::create_directory(dir.Path() / "c");
    dir.WriteFile("outside.kv2", "secret");
  }

  // The drives A: and C: and the printer are set here whatever the caller passes. A second call
  // destroys the previous PC and builds a new one over the same directory, so files stay, but
  // references to the old PC or its Dos become invalid.
  EmulatedPc& Pc(PcConfig config = {}) {
    config.drives[0] = dir.Path() / "no-diskette";
    config.drives[2] = dir.Path() / "c";
    config.printer = sink;
    pc_.emplace(std::move(config), frontEnd);
    return *pc_;
  }
  // Builds a PC with the default configuration if the test has not built one yet.
  Dos& dos() { return pc_ ? pc_->DosServices() : Pc().DosServices(); }

  void PutFile(const std::string& name, const std::string& content) {
    dir.WriteFile("c/" + name, content);
  }
  std::string FileText(const std::string& name) { return dir.ReadFile("c/" + name); }
  std::vector<std::string> HostNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "c")) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator has no fixed order, so the names are sorted for comparison. The list
    // also shows temporary files left behind.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Returns the names found and, separately, the result of FindFirst. The code that ends a search
  // which had hits is dropped, so firstError is 0 whenever the list has a name.
  std::vector<std::string> FindAll(std::string_view mask, int& firstError) {
    std::vector<std::string> names;
    SearchRec rec;
    firstError = dos().FindFirst(mask, kArchiveAttribute, rec);
    for (int error = firstError; error == 0; error = dos().FindNext(rec)) names.push_back(rec.name);
    return names;
  }

  // pc_ is declared last and therefore destroyed first, while the front end, the printer sink and
  // the directory it was built with still exist.
  TempDir dir;
  std::shared_ptr<MemoryPrinterSink> sink = std::make_shared<MemoryPrinterSink>();
  HeadlessFrontEnd frontEnd{std::vector<ScriptedKey>{}};
  std::optional<EmulatedPc> pc_;
};

// The PC has the four drives A to D: one without a directory is like one without a diskette.
// Only a letter beyond D leaves the current drive as it was.
TEST_F(DosTest, DrivesWithoutADisketteAreNotReadyAndLettersBeyondDAreNoDrives) {
  // Drives count from 0 for A:, so the default start drive 2 is C:.
  EXPECT_EQ(dos().CurrentDrive(), 2);
  EXPECT_GT(dos().DiskSize(), 0);
  dos().SelectDrive(7);
  EXPECT_EQ(dos().CurrentDrive(), 2);
  for (const DriveNumber drive :
       {DriveNumber{0}, DriveNumber{1},
        DriveNumber{3}}) {  // A: mapped without a diskette, B: and D: not mapped
    // Selecting a drive that is not ready succeeds, and the failure shows only when the disk is
    // used.
    dos().SelectDrive(drive);
    EXPECT_EQ(dos().CurrentDrive(), drive);
    EXPECT_EQ(dos().DiskSize(), -1) << int(drive);
    EXPECT_EQ(dos().DiskFree(), -1) << int(drive);
    int error = 0;
    FindAll("*.KV2", error);
    EXPECT_EQ(error, dos_error::kDriveNotReady) << int(drive);
    std::unique_ptr<RecordFile> file;
    EXPECT_EQ(dos().OpenFile("SIM.KV2", 1, OpenMode::kCreate, file), dos_error::kDriveNotReady);
    EXPECT_EQ(dos().EraseFile("SIM.KV2"), dos_error::kDriveNotReady);
  }
  dos().SelectDrive(2);
  EXPECT_GT(dos().DiskSize(), 0);
}

TEST_F(DosTest, AStartDriveBeyondDIsAnInvalidDrive) {
  // The start drive is taken as given, although SelectDrive ignores a letter beyond D. The search
  // then reports an invalid drive and not one that is not ready.
  Pc(PcConfig{.startDrive = 4});
  EXPECT_EQ(dos().CurrentDrive(), 4);
  EXPECT_EQ(dos().DiskSize(), -1);
  int error = 0;
  FindAll("*.*", error);
  EXPECT_EQ(error, dos_error::kInvalidDrive);
}

TEST_F(DosTest, FindListsOrdinaryEightThreeFilesInOrder) {
  // Two of these files are to be found. The others have a name that is not 8.3 or does not fit the
  // mask, and the directory and the symbolic link are left out although their names fit.
  PutFile("tag1.kv2", "1234");
  PutFile("B.KV2", "");
  PutFile("longname12.kv2", "");
  PutFile(".hidden.kv2", "");
  PutFile("notes.txt", "");
  fs::create_directory(dir.Path() / "c" / "DIR.KV2");
  fs::create_symlink(dir.Path() / "outside.kv2", dir.Path() / "c" / "LINK.KV2");
  int error = -1;
  EXPECT_EQ(FindAll("*.kv2", error), (std::vector<std::string>{"B.KV2", "TAG1.KV2"}));
  EXPECT_EQ(error, 0);
  SearchRec rec;
  ASSERT_EQ(dos().FindFirst("TAG1.KV2", kArchiveAttribute, rec), 0);
  EXPECT_EQ(rec.size, 4);
  EXPECT_EQ(rec.attr, kArchiveAttribute);
  EXPECT_EQ(dos().FindNext(rec), dos_error::kNoMoreFiles);
  // Asking again after the end repeats the same code.
  EXPECT_EQ(dos().FindNext(rec), dos_error::kNoMoreFiles);
  FindAll("*.DAT", error);
  EXPECT_EQ(error, dos_error::kNoMoreFiles);
  FindAll("..\\*.KV2", error);
  EXPECT_EQ(error, dos_error::kPathNotFound);
  FindAll("../*.kv2", error);
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST_F(DosTest, RecordsAreWholeOrAResultCode) {
  std::unique_ptr<RecordFile> file;
  // A new file gets its DOS name in upper case on the host, as the list of host names below shows.
  ASSERT_EQ(dos().OpenFile("sim.kv2", 4, OpenMode::kCreate, file), 0);
  const std::array<std::uint8_t, 4> one = {1, 2, 3, 4};
  EXPECT_EQ(file->WriteRecord(one), 0);
  // A span shorter than the record size of 4 is refused and nothing is written as a partial
  // record.
  EXPECT_EQ(file->WriteRecord(std::span(one).first(2)), dos_error::kDiskWriteError);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(file->Close(), dos_error::kFileNotOpen);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"SIM.KV2"});

  // Of the six bytes the first read takes ABCD. The remaining EF do not fill a record, so the
  // second read fails.
  PutFile("SIM.KV2", "ABCDEF");  // one and a half records
  // The name is matched without regard to case, so "Sim.Kv2" opens SIM.KV2.
  ASSERT_EQ(dos().OpenFile("Sim.Kv2", 4, OpenMode::kRead, file), 0);
  EXPECT_EQ(file->SizeInBytes(), 6);
  std::array<std::uint8_t, 4> record{};
  EXPECT_EQ(file->ReadRecord(record), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), "ABCD");
  EXPECT_EQ(file->ReadRecord(record), dos_error::kDiskReadError);
  EXPECT_EQ(std::string(record.begin(), record.end()), "ABCD");  // a short read changes nothing
  EXPECT_EQ(file->WriteRecord(record), dos_error::kAccessDenied);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(file->ReadRecord(record), dos_error::kFileNotOpen);

  EXPECT_EQ(dos().OpenFile("NONE.KV2", 4, OpenMode::kRead, file), dos_error::kFileNotFound);
}

TEST_F(DosTest, NamesNeverLeaveTheDrivesDirectory) {
  fs::create_symlink(dir.Path() / "outside.kv2", dir.Path() / "c" / "LINK.KV2");
  fs::create_directory(dir.Path() / "c" / "SUB");
  std::unique_ptr<RecordFile> file;
  for (const char* name : {"../outside.kv2", "/etc/passwd", "..\\outside.kv2", "C:x"}) {
    EXPECT_EQ(dos().OpenFile(name, 1, OpenMode::kRead, file), dos_error::kPathNotFound) << name;
    EXPECT_EQ(dos().OpenFile(name, 1, OpenMode::kCreate, file), dos_error::kPathNotFound) << name;
  }
  // These names are valid and lie inside the drive, so the kind of entry has to be checked.
  // Following the link in one of the writing modes would change the file outside.
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kCreate, OpenMode::kReplace}) {
    EXPECT_EQ(dos().OpenFile("link.kv2", 1, mode, file), dos_error::kAccessDenied);
    EXPECT_EQ(dos().OpenFile("SUB", 1, mode, file), dos_error::kAccessDenied);
  }
  EXPECT_EQ(dos().EraseFile("LINK.KV2"), dos_error::kAccessDenied);
  EXPECT_EQ(dir.ReadFile("outside.kv2"), "secret");
  // A failed open leaves the pointer as it was, here still null.
  EXPECT_EQ(file, nullptr);
}

TEST_F(DosTest, ReplaceKeepsTheOldFileUntilCloseSucceeds) {
  // Index 2 is C:, with 9 bytes free. The other drives have no fixed value.
  Pc(PcConfig{.freeSpace = {{{}, {}, 9, {}}}});
  // This writes past the emulated DOS, so the fixed free space stays at 9.
  PutFile("SIM.KV2", "old");
  std::unique_ptr<RecordFile> file;
  const std::array<std::uint8_t, 5> record = {'n', 'e', 'w', '!', '!'};

  // The disk has room for one record only: the second write fails and so does Close.
  ASSERT_EQ(dos().OpenFile("sim.kv2", 5, OpenMode::kReplace, file), 0);
  EXPECT_EQ(file->WriteRecord(record), 0);
  // The first record leaves 9 - 5 = 4 bytes, too few for another 5.
  EXPECT_EQ(file->WriteRecord(record), dos_error::kDiskWriteError);
  // Close repeats the failure of the earlier write and discards the new content, so the 5 bytes
  // are free again.
  EXPECT_EQ(file->Close(), dos_error::kDiskWriteError);
  EXPECT_EQ(FileText("SIM.KV2"), "old");
  EXPECT_EQ(HostNames(), std::vector<std::string>{"SIM.KV2"});
  EXPECT_EQ(dos().DiskFree(), 9);

  // Never closed: the program ended halfway through a save.
  ASSERT_EQ(dos().OpenFile("SIM.KV2", 5, OpenMode::kReplace, file), 0);
  EXPECT_EQ(file->WriteRecord(record), 0);
  // Destroying the handle without Close discards the new content and removes its temporary file.
  file.reset();
  EXPECT_EQ(FileText("SIM.KV2"), "old");
  EXPECT_EQ(HostNames(), std::vector<std::string>{"SIM.KV2"});

  ASSERT_EQ(dos().OpenFile("SIM.KV2", 5, OpenMode::kReplace, file), 0);
  EXPECT_EQ(file->WriteRecord(record), 0);
  // The old content stays visible while the new one is written, and Close swaps them.
  EXPECT_EQ(FileText("SIM.KV2"), "old");
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(FileText("SIM.KV2"), "new!!");
  EXPECT_EQ(HostNames(), std::vector<std::string>{"SIM.KV2"});
  EXPECT_EQ(dos().DiskFree(), 9 - 5 + 3);  // the old file's bytes came back
}

TEST_F(DosTest, FixedFreeSpaceFollowsWritesAndErases) {
  Pc(PcConfig{.freeSpace = {{{}, {}, 10000, {}}}});
  std::unique_ptr<RecordFile> file;
  std::vector<std::uint8_t> record(7111, 'x');
  ASSERT_EQ(dos().OpenFile("SIM.KV2", record.size(), OpenMode::kCreate, file), 0);
  EXPECT_EQ(file->WriteRecord(record), 0);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(dos().DiskFree(), 10000 - 7111);
  // kCreate empties an existing file on opening, unlike kReplace. The 7111 bytes come back at
  // once, and without them the second write would not fit into the remaining 2889.
  ASSERT_EQ(dos().OpenFile("SIM.KV2", record.size(), OpenMode::kCreate, file), 0);
  EXPECT_EQ(dos().DiskFree(), 10000);  // emptied
  EXPECT_EQ(file->WriteRecord(record), 0);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(dos().EraseFile("sim.kv2"), 0);
  EXPECT_EQ(dos().DiskFree(), 10000);
  EXPECT_EQ(dos().EraseFile("sim.kv2"), dos_error::kFileNotFound);
}

// The save dialogue has room for nine digits: the host's free space is capped there, while a
// free space that the command line fixes is shown as given, up to the 2 GB of a DOS number.
TEST_F(DosTest, TheHostsFreeSpaceIsCappedAndAFixedOneStandsAsGiven) {
  // The default configuration fixes no free space, so this value comes from the host.
  const std::int64_t host = dos().DiskFree();
  EXPECT_GE(host, 0);
  EXPECT_LE(host, 999'999'999);
  EXPECT_LE(dos().DiskSize(), 999'999'999);
  // 5,000,000,000 is cut to 2,147,483,647, the largest signed 32-bit number. A fixed -1 is passed
  // on as the code for a failed query.
  const std::pair<std::int64_t, std::int64_t> fixed[] = {
      {10000, 10000},
      {999'999'999, 999'999'999},
      {1'500'000'000, 1'500'000'000},
      {5'000'000'000, 2'147'483'647},
      {-1, -1},
  };
  for (const auto& [given, reported] : fixed) {
    // Each round builds a new PC, so dos() below has to be called afresh.
    Pc(PcConfig{.freeSpace = {{{}, {}, given, {}}}});
    EXPECT_EQ(dos().DiskFree(), reported) << given;
  }
}

TEST_F(DosTest, UnreadableFreeSpaceRefusesWrites) {
  Pc(PcConfig{.freeSpace = {{{}, {}, -1, {}}}});
  EXPECT_EQ(dos().DiskFree(), -1);
  EXPECT_GT(dos().DiskSize(), 0);
  std::unique_ptr<RecordFile> file;
  // Creating the empty file needs no space and succeeds, so the failure comes with the first byte
  // written.
  ASSERT_EQ(dos().OpenFile("SIM.KV2", 1, OpenMode::kCreate, file), 0);
  const std::uint8_t byte = 0;
  EXPECT_EQ(file->WriteRecord({&byte, 1}), dos_error::kDiskWriteError);
}

TEST_F(DosTest, DeviceNames) {
  std::unique_ptr<RecordFile> file;
  const std::string text = "\x1b@\r\n";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  // Both names lead to the same printer, which is why the sink ends up with the text twice. The
  // extension does not turn "prn.kv2" into a file.
  for (const char* name : {"LPT1", "prn.kv2"}) {
    ASSERT_EQ(dos().OpenFile(name, bytes.size(), OpenMode::kCreate, file), 0) << name;
    EXPECT_EQ(file->WriteRecord(bytes), 0);
    EXPECT_EQ(file->Close(), 0);
  }
  EXPECT_EQ(sink->Text(), text + text);
  sink->writable = false;
  ASSERT_EQ(dos().OpenFile("lpt1", bytes.size(), OpenMode::kCreate, file), 0);
  EXPECT_EQ(file->WriteRecord(bytes), 150 + 10);  // write fault
  // NUL accepts the record even though the printer sink still refuses writes.
  ASSERT_EQ(dos().OpenFile("NUL", bytes.size(), OpenMode::kCreate, file), 0);
  EXPECT_EQ(file->WriteRecord(bytes), 0);
  for (const char* name : {"CON", "AUX", "COM1", "LPT2"}) {
    EXPECT_EQ(dos().OpenFile(name, 1, OpenMode::kCreate, file), dos_error::kAccessDenied) << name;
  }
  EXPECT_EQ(dos().EraseFile("PRN"), dos_error::kAccessDenied);
  // None of the device names has left a file on the host.
  EXPECT_TRUE(HostNames().empty());
}

TEST_F(DosTest, VectorsCommandLineAndHalt) {
  Pc(PcConfig{.programName = "simulator", .args = {"H", "x"}});
  EXPECT_EQ(dos().GetIntVec(5), kPrintScreenHandler);
  EXPECT_EQ(dos().GetIntVec(7), kReturnHandler);
  // A handler read from one vector can be stored in another and put back later.
  dos().SetIntVec(5, dos().GetIntVec(7));
  EXPECT_EQ(dos().GetIntVec(5), kReturnHandler);
  dos().SetIntVec(5, kPrintScreenHandler);
  EXPECT_EQ(dos().GetIntVec(5), kPrintScreenHandler);
  EXPECT_EQ(dos().ParamCount(), 2);
  EXPECT_EQ(dos().ParamStr(0), "simulator");
  // Arguments count from 1, and index 0 is the program name. An index beyond ParamCount gives an
  // empty string.
  EXPECT_EQ(dos().ParamStr(2), "x");
  EXPECT_EQ(dos().ParamStr(3), "");
  // Halt leaves by throwing ProgramExit, which carries the exit code. FAIL catches the case that
  // it returns.
  try {
    dos().Halt(4);
    FAIL() << "Halt returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 4);
  }
}

}  // namespace
}  // namespace platform
