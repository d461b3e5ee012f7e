#include "storage/save_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/day_rules.h"
#include "core/day_state.h"
#include "platform/pc/pc_keyboard.h"
#include "storage_rig.h"
#include "tests/file_size_limit.h"

namespace storage_test {
namespace {

constexpr std::uint8_t kNormal = 0x70;
constexpr std::uint8_t kDialogue = 0x1E;  // yellow on blue
constexpr std::uint8_t kSelected = 0x2F;  // white on green

// A day in the middle: hour 5, OE selected, GA broken down with its replaced texts.
core::DayState SampleDay() {
  core::DayState day;
  core::SetUpNewDay(day);
  day.hour = 5;
  day.selectedPlant = 4;
  day.outOfService[5][3] = true;
  day.plantText1[3].Assign(platform::Cp437("Störfall im Gaskraftwerk"));
  day.totalCost = 12345.5;
  return day;
}

// What a file holding the image of day gives back.
core::DayState AsStored(const core::DayState& day) {
  core::DayState stored;
  EXPECT_TRUE(core::DecodeDayState(core::EncodeDayState(day), stored));
  return stored;
}

void WriteImage(const fs::path& file, const core::DayState& day) {
  WriteBytes(file, core::EncodeDayState(day));
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Rect {
  int x1, y1, x2, y2;
  std::uint8_t attr;
};

// Compares every cell of a 40-column screen with rows of text and attributes painted by
// rectangles over the normal colours.
void ExpectScreen(const Screen& screen, const std::vector<std::string>& rows,
                  const std::vector<Rect>& paint) {
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen.Row(row), rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
    for (int column = 1; column <= 40; ++column) {
      std::uint8_t expected = kNormal;
      for (const Rect& r : paint) {
        if (column >= r.x1 && column <= r.x2 && row >= r.y1 && row <= r.y2) expected = r.attr;
      }
      EXPECT_EQ(screen.Attr(column, row), expected) << "column " << column << ", row " << row;
    }
  }
}

std::string Side() {
  return "║" + std::string(38, ' ') + "║";
}
std::string Bottom() {
  std::string line = "╚";
  for (int i = 0; i < 38; ++i) line += "═";
  return line + "╝";
}
std::string Top(int before, std::string_view title, int after) {
  std::string line = "╔";
  for (int i = 0; i < before; ++i) line += "═";
  line += title;
  for (int i = 0; i < after; ++i) line += "═";
  return line + "╗";
}
// The frame's sides for rows y1 to y2 of a frame that closes at bottomRow.
std::vector<Rect> FramePaint(int bottomRow) {
  return {{1, 1, 40, 1, kDialogue},
          {1, 1, 1, bottomRow, kDialogue},
          {40, 1, 40, bottomRow, kDialogue},
          {1, bottomRow, 40, bottomRow, kDialogue}};
}

TEST(SaveDay, WritesTheDayUnderTheTypedNameAndReplacesAnOldFile) {
  StorageRig rig("<Enter> sim <Enter>");
  rig.ctx().day = SampleDay();
  WriteBytes(rig.Drive('C') / "SIM.KV2", std::vector<std::uint8_t>(100, 0xAA));
  storage::SaveDay(rig.ctx());

  const auto image = core::EncodeDayState(rig.ctx().day);
  EXPECT_EQ(ReadBytes(rig.Drive('C') / "SIM.KV2"),
            std::vector<std::uint8_t>(image.begin(), image.end()));
  EXPECT_EQ(FileNames(rig.Drive('C')), std::vector<std::string>{"SIM.KV2"});
  // The old file is replaced without a question: one wait for each key.
  ASSERT_EQ(rig.frontEnd().Waits().size(), 5u);

  std::vector<std::string> rows(25, std::string(40, ' '));
  for (int row = 2; row <= 18; ++row) rows[row - 1] = Side();
  rows[0] = Top(9, " S P E I C H E R N ", 10);
  rows[2] = "║ Aktuelles Laufwerk :  C              ║";
  rows[4] = "║ Nun bitte einen Dateinamen (maximal  ║";
  rows[5] = "║ 7 Zeichen) eingeben.                 ║";
  rows[7] = "║        Name:        + ENTER          ║";
  rows[10] = "║ [ Soll nicht gespeichert werden,     ║";
  rows[11] = "║   bitte Taste ESC drücken ]          ║";
  rows[13] = "║ Freier Platz zum Speichern: 50000    ║";
  rows[18] = Bottom();
  std::vector<Rect> paint = FramePaint(19);
  paint.push_back({15, 8, 22, 8, kSelected});
  ExpectScreen(rig.frontEnd().Waits()[1], rows, paint);

  // The typed letters stand in the field's colours.
  const Screen& last = rig.frontEnd().Waits()[4];
  EXPECT_EQ(last.Text(15, 8, 8), " SIM    ");
  EXPECT_EQ(last.Attr(16, 8), kSelected);
}

TEST(LoadDay, ListsTheDayFilesAndReplacesTheDayWithTheChosenOne) {
  StorageRig rig("<Enter> sim <Enter>");
  const core::DayState saved = SampleDay();
  WriteImage(rig.Drive('C') / "SIM.KV2", saved);
  storage::LoadDay(rig.ctx());

  EXPECT_EQ(rig.ctx().day, AsStored(saved));
  EXPECT_EQ(rig.ctx().day.hour, 5);
  EXPECT_EQ(rig.ctx().day.selectedPlant, 4);
  EXPECT_EQ(rig.ctx().day.plantText1[3].View(), platform::Cp437("Störfall im Gaskraftwerk"));

  ASSERT_EQ(rig.frontEnd().Waits().size(), 5u);
  std::vector<std::string> rows(25, std::string(40, ' '));
  for (int row = 2; row <= 23; ++row) rows[row - 1] = Side();
  rows[0] = Top(13, " L A D E N ", 14);
  rows[2] = "║ Aktuelles Laufwerk :  C              ║";
  rows[4] = "║ Nun bitte einen Dateinamen (maximal  ║";
  rows[5] = "║ 7 Zeichen) eingeben.                 ║";
  rows[7] = "║ Taste ESC = zurück zum Hauptschirm   ║";
  rows[8] = "║        Name:        + ENTER          ║";
  rows[13] = "║ SIM                                  ║";
  rows[23] = Bottom();
  std::vector<Rect> paint = FramePaint(24);
  paint.push_back({15, 9, 22, 9, kSelected});
  ExpectScreen(rig.frontEnd().Waits()[1], rows, paint);
}

struct DriveCase {
  RigOptions options;
  std::string keys;
  std::string promptRow5;  // at the first wait
  std::string promptRow6;
  char fileDrive;
  platform::DriveNumber currentAfter;
  friend void PrintTo(const DriveCase& c, std::ostream* out) { *out << c.keys; }
};

class SaveDayDrive : public testing::TestWithParam<DriveCase> {};

TEST_P(SaveDayDrive, AsksForADisketteOrADriveAndSavesThere) {
  const DriveCase& c = GetParam();
  StorageRig rig(c.keys, c.options);
  rig.ctx().pc.DosServices().SelectDrive(c.options.startDrive);
  storage::SaveDay(rig.ctx());

  const Screen& first = rig.frontEnd().Waits().at(0);
  EXPECT_EQ(first.Text(3, 5, 36), c.promptRow5);
  EXPECT_EQ(first.Text(3, 6, 36), c.promptRow6);
  EXPECT_TRUE(fs::exists(rig.Drive(c.fileDrive) / "SIM.KV2"));
  EXPECT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), c.currentAfter);
}

INSTANTIATE_TEST_SUITE_P(
    StartDrives, SaveDayDrive,
    testing::Values(
        // From a diskette drive: no drive question; only Enter goes on.
        DriveCase{RigOptions().Start(0).Mapped({0, 2}), "x <Enter> sim <Enter>",
                  "Speichern des Kalvanors auf Diskette", "Bitte Diskette einlegen   <ENTER>   ",
                  'A', 0},
        DriveCase{RigOptions().Start(1).Mapped({1}), "<Enter> sim <Enter>",
                  "Speichern des Kalvanors auf Diskette", "Bitte Diskette einlegen   <ENTER>   ",
                  'B', 1},
        // From C the drive is chosen, and it stays current after the dialogue.
        DriveCase{RigOptions().Mapped({2, 3}), "d <Enter> sim <Enter>",
                  "Welches Laufwerk   ?  A B C D       ", std::string(36, ' '), 'D', 3},
        // A chosen drive that is not ready falls back to the start drive.
        DriveCase{RigOptions().Missing({3}), "d <Enter> sim <Enter>",
                  "Welches Laufwerk   ?  A B C D       ", std::string(36, ' '), 'C', 2}));

TEST(LoadDay, FromADisketteDriveAsksForTheDiskette) {
  StorageRig rig("x <Enter> sim <Enter>", RigOptions().Start(0).Mapped({0}));
  rig.ctx().pc.DosServices().SelectDrive(0);
  WriteImage(rig.Drive('A') / "SIM.KV2", SampleDay());
  storage::LoadDay(rig.ctx());

  const Screen& first = rig.frontEnd().Waits().at(0);
  EXPECT_EQ(first.Text(3, 5, 35), "Laden des Standes von Diskette:    ");
  EXPECT_EQ(first.Attr(3, 5), kSelected);
  EXPECT_EQ(first.Text(3, 6, 35), "Bitte Diskette einlegen   <ENTER>  ");
  EXPECT_EQ(first.Attr(3, 6), kNormal);
  EXPECT_EQ(rig.ctx().day.hour, 5);
}

struct SpaceCase {
  std::int64_t free;
  const char* shown;
  bool saved;
  friend void PrintTo(const SpaceCase& c, std::ostream* out) { *out << c.free << " bytes"; }
};

class SaveDaySpace : public testing::TestWithParam<SpaceCase> {};

TEST_P(SaveDaySpace, NeedsTenThousandBytes) {
  const SpaceCase& c = GetParam();
  // Saved: the second Enter is ignored at the empty name. Refused: it acknowledges the
  // message, and the dialogue starts again until the keys run out.
  StorageRig rig("<Enter> <Enter> sim <Enter>", RigOptions().Free(c.free));
  rig.ctx().day = SampleDay();
  bool ended = false;
  try {
    storage::SaveDay(rig.ctx());
  } catch (const platform::ProgramExit&) {
    ended = true;
  }

  EXPECT_EQ(ended, !c.saved);
  EXPECT_EQ(fs::exists(rig.Drive('C') / "SIM.KV2"), c.saved);
  const Screen& second = rig.frontEnd().Waits().at(1);
  EXPECT_EQ(second.Text(3, 14, 40 - 3), "Freier Platz zum Speichern: " + std::string(c.shown) +
                                            std::string(9 - std::string(c.shown).size(), ' '));
  if (c.saved) {
    EXPECT_EQ(rig.frontEnd().Bells(), 0);
    return;
  }
  EXPECT_EQ(second.Text(3, 16, 30), "Nicht genügend Speicherplatz !");
  EXPECT_EQ(second.Attr(3, 16), kSelected);
  EXPECT_EQ(second.Text(31, 18, 7), "<ENTER>");
  EXPECT_EQ(second.Attr(31, 18), kNormal);
  // Two bells for each pass of the dialogue; the next pass starts with the drive question.
  EXPECT_EQ(rig.frontEnd().Bells(), 4);
  EXPECT_EQ(rig.frontEnd().Waits().at(2).Text(3, 5, 29), "Welches Laufwerk   ?  A B C D");
}

INSTANTIATE_TEST_SUITE_P(Bytes, SaveDaySpace,
                         testing::Values(SpaceCase{10000, "10000", true},
                                         SpaceCase{9999, "9999", false},
                                         SpaceCase{-1, "-1", false}));

// A drive that stays unready would repeat the save dialogue for ever: ESC at the message
// about the free space, or at the diskette prompt, leaves the dialogue without saving, and the
// day stays as it was.
struct EscapeCase {
  const char* keys;
  std::optional<platform::DriveNumber> startDrive;  // none: started from C
  int waitsBeforeEscape;
  friend void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.keys; }
};

class SaveDayEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(SaveDayEscape, LeavesTheDialogueOnADriveThatIsNotReady) {
  const EscapeCase& c = GetParam();
  RigOptions options = RigOptions().Free(-1);
  if (c.startDrive) options = options.Start(*c.startDrive).Mapped({*c.startDrive});
  // Keys left after the ESC would show that the dialogue went on.
  StorageRig rig(std::string(c.keys) + " <Enter> sim <Enter>", options);
  if (c.startDrive) rig.ctx().pc.DosServices().SelectDrive(*c.startDrive);
  rig.ctx().day = SampleDay();
  storage::SaveDay(rig.ctx());

  EXPECT_EQ(static_cast<int>(rig.frontEnd().Waits().size()), c.waitsBeforeEscape + 1);
  EXPECT_EQ(rig.ctx().day, SampleDay());
  for (const char drive : {'A', 'C'}) {
    if (fs::exists(rig.Drive(drive))) {
      EXPECT_TRUE(FileNames(rig.Drive(drive)).empty()) << drive;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, SaveDayEscape,
                         testing::Values(EscapeCase{"<Enter> <Esc>", std::nullopt, 1},
                                         EscapeCase{"<Enter> <Enter> <Enter> <Esc>", std::nullopt,
                                                    3},
                                         EscapeCase{"<Esc>", platform::DriveNumber{0}, 0},
                                         EscapeCase{"<Enter> <Esc>", platform::DriveNumber{0}, 1}));

TEST(LoadDay, EscapeAtTheDisketteLeavesTheDayAsItWas) {
  StorageRig rig("<Esc> <Enter> sim <Enter>", RigOptions().Start(0).Mapped({0}));
  rig.ctx().pc.DosServices().SelectDrive(0);
  rig.ctx().day = SampleDay();
  WriteImage(rig.Drive('A') / "SIM.KV2", core::DayState{});
  storage::LoadDay(rig.ctx());
  EXPECT_EQ(rig.frontEnd().Waits().size(), 1u);
  EXPECT_EQ(rig.ctx().day, SampleDay());
}

// Without a fixed free space the drive reports its host's, which fits inside the frame.
TEST(SaveDay, TheHostsFreeSpaceStandsInsideTheFrame) {
  StorageRig rig("<Enter> <Esc>", RigOptions().Free(std::nullopt));
  storage::SaveDay(rig.ctx());
  const Screen& dialogue = rig.frontEnd().Waits().at(1);
  const std::string row = dialogue.Text(1, 14, 40);
  EXPECT_EQ(row.substr(0, std::string("║ Freier Platz zum Speichern: ").size()),
            "║ Freier Platz zum Speichern: ")
      << row;
  EXPECT_TRUE(row.ends_with("║")) << row;  // nine digits reach column 39
  const std::int64_t shown = std::stoll(dialogue.Text(31, 14, 9));
  EXPECT_GE(shown, 0);
  EXPECT_LE(shown, 999'999'999);
}

// Keys typed together with the Enter of the drive question, or while the drive is tested, are
// dropped: they reach neither the name nor the wait at the message about the free space.
TEST(SaveDay, KeysTypedAheadOfTheNameAndOfTheSpaceMessageAreDropped) {
  StorageRig ahead("<Enter> <Ahead> x sim <Enter>");
  storage::SaveDay(ahead.ctx());
  EXPECT_EQ(FileNames(ahead.Drive('C')), std::vector<std::string>{"SIM.KV2"});

  StorageRig full("<Enter> <Enter> <Enter>", RigOptions().Free(9999));
  full.faults().duringDiskSize = [&full] { full.pc().PushKey(platform::kEnterKey); };
  try {
    storage::SaveDay(full.ctx());
  } catch (const platform::ProgramExit&) {
  }
  const auto& waits = full.frontEnd().Waits();
  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(waits[1].Text(3, 16, 30), "Nicht genügend Speicherplatz !");
  EXPECT_EQ(waits[2].Text(3, 5, 29), "Welches Laufwerk   ?  A B C D");
}

TEST(SaveDay, EscapeAtTheNameWritesNothing) {
  StorageRig rig("<Enter> ab <Esc>");
  storage::SaveDay(rig.ctx());
  EXPECT_TRUE(FileNames(rig.Drive('C')).empty());
}

TEST(SaveDay, DeviceNameIsSavedAsAFileAndLoadsBack) {
  const core::DayState day = SampleDay();
  StorageRig saving("<Enter> prn <Enter>");
  saving.ctx().day = day;
  storage::SaveDay(saving.ctx());
  ASSERT_EQ(FileNames(saving.Drive('C')), std::vector<std::string>{"PRN&.KV2"});

  StorageRig loading("<Enter> prn <Enter>");
  fs::copy_file(saving.Drive('C') / "PRN&.KV2", loading.Drive('C') / "PRN&.KV2");
  storage::LoadDay(loading.ctx());
  EXPECT_EQ(loading.frontEnd().Waits().at(1).Text(3, 14, 5), "PRN& ");
  EXPECT_EQ(loading.ctx().day, AsStored(day));
}

using kvtest::FileSizeLimit;

// A save fails when the directory refuses a new file (a read-only directory, which the root
// user could still write, so the DOS refuses it here) or when the disk takes only part of the
// record.
enum class SaveFault { kReadOnlyDirectory, kDiskFull };

class SaveDayFailure : public testing::TestWithParam<SaveFault> {};

TEST_P(SaveDayFailure, KeepsTheOldFileAndSaysSo) {
  StorageRig rig("<Enter> sim <Enter>");
  core::DayState older = SampleDay();
  older.hour = 2;
  WriteImage(rig.Drive('C') / "SIM.KV2", older);
  const auto oldBytes = ReadBytes(rig.Drive('C') / "SIM.KV2");
  rig.ctx().day = SampleDay();
  {
    std::optional<FileSizeLimit> limit;
    if (GetParam() == SaveFault::kDiskFull) {
      limit.emplace(4096);
    } else {
      rig.faults().writeOpenError = platform::dos_error::kAccessDenied;
    }
    storage::SaveDay(rig.ctx());
  }

  EXPECT_EQ(ReadBytes(rig.Drive('C') / "SIM.KV2"), oldBytes);
  EXPECT_EQ(FileNames(rig.Drive('C')), std::vector<std::string>{"SIM.KV2"});
  EXPECT_EQ(rig.ctx().day, SampleDay());
  ASSERT_EQ(rig.frontEnd().Pauses().size(), 1u);
  const PauseShot& notice = rig.frontEnd().Pauses()[0];
  EXPECT_EQ(notice.milliseconds, rig.ctx().pauseMs);
  EXPECT_EQ(notice.screen.Text(3, 16, 33), "Der Tag wurde nicht gespeichert !");
  EXPECT_EQ(notice.screen.Attr(3, 16), kSelected);
  // The rest of the dialogue stays as it was.
  const Screen& before = rig.frontEnd().Waits().back();
  for (int row = 1; row <= 25; ++row) {
    if (row == 16) continue;
    EXPECT_EQ(notice.screen.Row(row), before.Row(row)) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveDayFailure,
                         testing::Values(SaveFault::kReadOnlyDirectory, SaveFault::kDiskFull));

TEST(LoadDay, WithoutDayFilesReturnsWithoutAskingForAName) {
  StorageRig rig("<Enter> <Enter>");
  rig.ctx().day = SampleDay();
  std::ofstream(rig.Drive('C') / "NOTES.TXT") << "x";
  storage::LoadDay(rig.ctx());

  EXPECT_EQ(rig.ctx().day, SampleDay());
  ASSERT_EQ(rig.frontEnd().Waits().size(), 2u);
  const Screen& message = rig.frontEnd().Waits()[1];
  EXPECT_EQ(message.Text(3, 14, 20), "Keine Datei gefunden");
  EXPECT_EQ(message.Text(10, 9, 5), "     ");
}

// The bytes of a day file that cannot be loaded.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> bytes;
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.what; }
};

std::vector<std::uint8_t> ValidImage() {
  const auto image = core::EncodeDayState(SampleDay());
  return {image.begin(), image.end()};
}

std::vector<BadFile> BadFiles() {
  std::vector<BadFile> files;
  files.push_back({"empty", {}});
  auto truncated = ValidImage();
  truncated.pop_back();
  files.push_back({"truncated", truncated});
  auto oversized = ValidImage();
  oversized.push_back(0);
  files.push_back({"oversized", oversized});
  auto doubled = ValidImage();
  const auto second = ValidImage();
  doubled.insert(doubled.end(), second.begin(), second.end());
  files.push_back({"two records", doubled});
  auto badHour = ValidImage();
  badHour[6958] = 99;
  files.push_back({"hour out of range", badHour});
  auto badPlant = ValidImage();
  badPlant[6974] = 12;
  files.push_back({"selected plant out of range", badPlant});
  return files;
}

class LoadDayRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(LoadDayRefuses, LikeAMissingFileAndKeepsTheDay) {
  StorageRig rig("<Enter> bad <Enter> <Esc>");
  WriteBytes(rig.Drive('C') / "BAD.KV2", GetParam().bytes);
  rig.ctx().day = SampleDay();
  rig.ctx().day.hour = 7;
  const core::DayState before = rig.ctx().day;
  storage::LoadDay(rig.ctx());

  EXPECT_EQ(rig.ctx().day, before);
  // The message stays through the alarm chord and the pause.
  const auto& pauses = rig.frontEnd().Pauses();
  ASSERT_EQ(pauses.size(), 5u);
  for (const PauseShot& pause : pauses) {
    EXPECT_EQ(pause.screen.Text(8, 11, 25), "Eine solche Datei gibt es");
    EXPECT_EQ(pause.screen.Text(8, 12, 25), "nicht auf dieser Diskette");
    EXPECT_EQ(pause.screen.Attr(8, 11), kSelected);
  }
  EXPECT_EQ(pauses.back().milliseconds, rig.ctx().pauseMs);
  const std::vector<std::pair<int, std::int64_t>> chord = {
      {0, 0}, {262, 0}, {330, 500}, {392, 500}, {0, 500}};
  EXPECT_EQ(rig.Tones(), chord);
  // Then the lines are blanked and the name is asked again; the list stays.
  const Screen& again = rig.frontEnd().Waits().back();
  EXPECT_EQ(again.Text(8, 11, 25), std::string(25, ' '));
  EXPECT_EQ(again.Text(8, 12, 25), std::string(25, ' '));
  EXPECT_EQ(again.Attr(8, 11), kNormal);
  EXPECT_EQ(again.Text(3, 14, 4), "BAD ");
  EXPECT_EQ(again.Text(15, 9, 8), std::string(8, ' '));
  EXPECT_TRUE(again.cursorVisible);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadDayRefuses, testing::ValuesIn(BadFiles()),
                         [](const auto& param) { return "File" + std::to_string(param.index); });

TEST(LoadDay, AMissingNameIsAskedAgain) {
  StorageRig rig("<Enter> abc <Enter> sim <Enter>");
  WriteImage(rig.Drive('C') / "SIM.KV2", SampleDay());
  storage::LoadDay(rig.ctx());
  EXPECT_EQ(rig.ctx().day, AsStored(SampleDay()));
  EXPECT_EQ(rig.frontEnd().Pauses().size(), 5u);
}

// Files of any length and content: only a whole record that the day accepts replaces the day.
TEST(LoadDay, RandomFilesNeverReplaceTheDayPartly) {
  std::mt19937 random(20240601);
  int accepted = 0;
  int refused = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::uint8_t> bytes = ValidImage();
    if (round % 4 == 0) {
      bytes.resize(random() % 9000);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    } else {
      // A valid record with a few bytes changed: sometimes still a day, sometimes not.
      for (int i = 0; i < 3; ++i)
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    }
    core::DayState expected = SampleDay();
    const bool valid =
        bytes.size() == core::kDayStateBytes && core::DecodeDayState(bytes, expected);
    StorageRig rig("<Enter> any <Enter> <Esc>");
    WriteBytes(rig.Drive('C') / "ANY.KV2", bytes);
    rig.ctx().day = SampleDay();
    storage::LoadDay(rig.ctx());
    EXPECT_EQ(rig.ctx().day, expected) << "round " << round;
    (valid ? accepted : refused) += 1;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace storage_test
