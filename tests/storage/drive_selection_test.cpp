/*
 * Checks the drive question, the display of the current drive and the alarm chord on an emulated
 * PC. Drives are numbers from 0 for A:, and the PC starts on drive 2, C:. Column 0 makes
 * ChooseDrive and ShowCurrentDrive work without output; otherwise the tests read the text, the
 * blinking cells and the pauses from the recorded screens. The monochrome cases also write over
 * the screen in the middle of the drive test, to see that it is restored.
 */
#include "storage/drive_selection.h"

#include <gtest/gtest.h>

#include "platform/pc/pc_keyboard.h"
#include "storage_rig.h"

namespace storage_test {
namespace {

constexpr std::uint8_t kNormal = 0x70;
std::vector<platform::DriveNumber> AllDrives() {
  return {0, 1, 2, 3};
}

// The letter that blinks in the drive question at (3, 5), '-' when none does.
char BlinkingLetter(const Screen& screen) {
  // The question starts at column 3 and its letters stand at columns 25, 27, 29 and 31. If several
  // blinked, the last would be returned.
  char blinking = '-';
  for (int i = 0; i < 4; ++i) {
    if (screen.Blinking(25 + 2 * i, 5)) blinking = static_cast<char>('A' + i);
  }
  return blinking;
}

TEST(ChooseDrive, ColumnZeroSelectsTheDriveWithoutAsking) {
  StorageRig rig("", RigOptions().Mapped(AllDrives()));
  platform::DriveNumber drive = 3;
  storage::ChooseDrive(rig.ctx(), 0, 0, drive);
  EXPECT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), 3);
  EXPECT_TRUE(rig.frontEnd().Waits().empty());
  // The cursor is parked on row 20 even when no question is asked.
  EXPECT_EQ(rig.ctx().pc.Console().WhereY(), 20);
}

struct ChoiceCase {
  const char* keys;
  platform::DriveNumber start;
  // One letter for each wait, the first for the screen before any key has worked.
  const char* blinkingAtEachKey;
  platform::DriveNumber chosen;
  // Kept apart from chosen, because the number 4 is returned although the current drive stays 2.
  platform::DriveNumber currentAfter;
  friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.keys; }
};

class ChooseDriveQuestion : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDriveQuestion, MovesTheBlinkingLetterAndSelectsTheLastOne) {
  const ChoiceCase& c = GetParam();
  StorageRig rig(c.keys, RigOptions().Mapped(AllDrives()));
  platform::DriveNumber drive = c.start;
  storage::ChooseDrive(rig.ctx(), 3, 5, drive);

  EXPECT_EQ(drive, c.chosen);
  EXPECT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), c.currentAfter);
  // Puts the waits together into one string: from C, the keys b, d, a and Enter give "CBDA", as
  // each key shows its effect at the next wait.
  std::string blinking;
  for (const Screen& screen : rig.frontEnd().Waits()) {
    EXPECT_EQ(screen.Text(3, 5, 29), "Welches Laufwerk   ?  A B C D");
    blinking += BlinkingLetter(screen);
  }
  EXPECT_EQ(blinking, c.blinkingAtEachKey);
  EXPECT_EQ(rig.frontEnd().Bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChooseDriveQuestion,
    testing::Values(ChoiceCase{"<Enter>", 2, "C", 2, 2},
                    // Lower case counts; the blinking letter follows every letter.
                    ChoiceCase{"b d a <Enter>", 2, "CBDA", 0, 0},
                    // Other keys change nothing and make no sound.
                    ChoiceCase{"x 1 <Esc> <Left> D <Enter>", 0, "AAAAAD", 3, 3},
                    // A start drive beyond D: no letter blinks, Enter keeps it, and the
                    // platform leaves the current drive as it was.
                    ChoiceCase{"<Enter>", 4, "-", 4, 2}));

// A letter typed before the question appears would otherwise choose a drive unseen.
TEST(ChooseDrive, KeysTypedBeforeTheQuestionAreDropped) {
  StorageRig rig("<Enter>", RigOptions().Mapped(AllDrives()));
  // This key is in the buffer before the question starts; if it were taken, the result would be
  // drive 3.
  rig.pc().PushKey(platform::AsciiKey('d'));
  platform::DriveNumber drive = 2;
  storage::ChooseDrive(rig.ctx(), 3, 5, drive);
  EXPECT_EQ(drive, 2);
  EXPECT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), 2);
  // The scripted Enter must be the only key that was waited for.
  ASSERT_EQ(rig.frontEnd().Waits().size(), 1u);
  EXPECT_EQ(BlinkingLetter(rig.frontEnd().Waits()[0]), 'C');
}

TEST(ShowCurrentDrive, ColumnZeroOnlyReadsTheDrive) {
  StorageRig rig("", RigOptions().Mapped(AllDrives()));
  rig.ctx().pc.DosServices().SelectDrive(1);
  const Screen before = rig.screen();
  // Starts at a different number than the selected drive, so the 1 below must come from the call.
  platform::DriveNumber drive = 0;
  storage::ShowCurrentDrive(rig.ctx(), 0, 0, drive);
  EXPECT_EQ(drive, 1);
  EXPECT_EQ(rig.screen().cells, before.cells);
}

TEST(ShowCurrentDrive, ShowsAReadyDriveWithoutPause) {
  StorageRig rig("", RigOptions().Mapped(AllDrives()));
  rig.ctx().pc.DosServices().SelectDrive(3);
  platform::DriveNumber drive = 0;
  storage::ShowCurrentDrive(rig.ctx(), 3, 3, drive);
  EXPECT_EQ(drive, 3);
  EXPECT_EQ(rig.screen().Text(3, 3, 23), "Aktuelles Laufwerk :  D");
  // The pause belongs to the message for a drive that is not ready and must not delay the normal
  // case.
  EXPECT_TRUE(rig.frontEnd().Pauses().empty());
  EXPECT_EQ(rig.ctx().pc.Console().WhereX(), 1);
  EXPECT_EQ(rig.ctx().pc.Console().WhereY(), 20);
}

TEST(ShowCurrentDrive, FallsBackToTheStartDriveWhenNotReady) {
  StorageRig rig("", RigOptions().Missing({3}));
  rig.ctx().pc.DosServices().SelectDrive(3);
  // A missing drive can still be selected. If that failed, the fallback to C: would be met without
  // being tested.
  ASSERT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), 3);
  // Fills the line so that it can be seen which columns the display overwrites.
  ui::WriteAt(rig.ctx(), 1, 3, std::string(40, 'x'));
  platform::DriveNumber drive = 0;
  storage::ShowCurrentDrive(rig.ctx(), 3, 3, drive);

  ASSERT_EQ(rig.frontEnd().Pauses().size(), 1u);
  const PauseShot& pause = rig.frontEnd().Pauses()[0];
  EXPECT_EQ(pause.milliseconds, rig.ctx().pauseMs);
  EXPECT_EQ(pause.screen.Text(3, 3, 23), "Laufwerk nicht bereit !");
  // The message has 23 characters, so it covers columns 3 to 25, and column 26 must not blink.
  for (int column = 3; column <= 25; ++column) EXPECT_TRUE(pause.screen.Blinking(column, 3));
  EXPECT_FALSE(pause.screen.Blinking(26, 3));

  EXPECT_EQ(drive, 2);
  EXPECT_EQ(rig.ctx().pc.DosServices().CurrentDrive(), 2);
  // The rest of the message line is blanked up to column 38.
  EXPECT_EQ(rig.screen().Row(3), "xxAktuelles Laufwerk :  C" + std::string(13, ' ') + "xx");
  // The text after the message must not inherit its blinking attribute.
  EXPECT_EQ(rig.screen().Attr(3, 3), kNormal);
}

struct MonochromeCase {
  platform::Adapter adapter;
  int graphDriver;
  bool ready;
  friend void PrintTo(const MonochromeCase& c, std::ostream* out) {
    *out << "driver " << c.graphDriver << (c.ready ? ", ready" : ", not ready");
  }
};

class ShowCurrentDriveMonochrome : public testing::TestWithParam<MonochromeCase> {};

// The monochrome adapters may print over the whole 80-column screen while the drive is tested;
// the screen and its 40-column window come back as they were.
TEST_P(ShowCurrentDriveMonochrome, TheScreenLooksTheSameAfterTheReadinessTest) {
  const MonochromeCase& c = GetParam();
  StorageRig rig("", RigOptions().Display(c.adapter, c.graphDriver).Missing({3}));
  auto& console = rig.ctx().pc.Console();
  if (!c.ready) rig.ctx().pc.DosServices().SelectDrive(3);
  ui::WriteAt(rig.ctx(), 1, 10, "Hauptschirm");
  Screen before;
  // Called while the drive is being tested, this plays an error prompt that takes the whole
  // screen. The screen is saved here and not earlier, because the line with the current drive
  // already stands by then. The window and the text colour are left changed, so the code under
  // test has to put them back.
  rig.faults().duringDiskSize = [&] {
    before = rig.screen();
    console.Window(1, 1, 80, 25);
    console.TextColor(15);
    for (int row = 1; row <= 25; row += 4) {
      console.GotoXY(1, row);
      console.Write("Not ready reading drive D  Abort, Retry, Fail?");
    }
  };
  platform::DriveNumber drive = 0;
  storage::ShowCurrentDrive(rig.ctx(), 3, 3, drive);

  // Empty cells would mean that the hook never ran and that the comparisons below prove nothing.
  ASSERT_FALSE(before.cells.empty());
  const Screen after = rig.screen();
  ASSERT_EQ(after.columns, 80);
  // Column 1 of the 40-column window is column 21 of the screen, so window column 3 is looked for
  // at 23.
  EXPECT_EQ(before.Text(21, 10, 11), "Hauptschirm");
  if (c.ready) {
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_TRUE(rig.frontEnd().Pauses().empty());
  } else {
    // The message and the start drive stand in the window, where the drive was shown.
    ASSERT_EQ(rig.frontEnd().Pauses().size(), 1u);
    EXPECT_EQ(rig.frontEnd().Pauses()[0].screen.Text(23, 3, 23), "Laufwerk nicht bereit !");
    std::string row3 = before.Row(3);
    ASSERT_EQ(row3.substr(22, 23), "Aktuelles Laufwerk :  D");
    // Index 22 in the string is screen column 23. Only the drive letter may differ from the saved
    // row.
    row3.replace(22, 23, "Aktuelles Laufwerk :  C");
    EXPECT_EQ(after.Row(3), row3);
    for (int row = 1; row <= 25; ++row) {
      if (row == 3) continue;
      EXPECT_EQ(after.Row(row), before.Row(row)) << "row " << row;
    }
  }
  // Later writes go to the 40-column window again.
  ui::WriteAt(rig.ctx(), 1, 12, "x");
  // Had the full-screen window stayed in force, the x would stand in column 1.
  EXPECT_EQ(rig.screen().Text(21, 12, 1), "x");
}

INSTANTIATE_TEST_SUITE_P(Adapters, ShowCurrentDriveMonochrome,
                         testing::Values(MonochromeCase{platform::Adapter::kEgaMono, 5, true},
                                         MonochromeCase{platform::Adapter::kEgaMono, 5, false},
                                         MonochromeCase{platform::Adapter::kHerc, 7, true},
                                         MonochromeCase{platform::Adapter::kHerc, 7, false}));

TEST(AlarmChord, ThreeTonesOfHalfASecondAndHalfASecondOfSilence) {
  StorageRig rig("");
  // Moves the clock away from 0, so that the start of the chord can be told from the start of the
  // PC.
  rig.ctx().pc.Time().Delay(100);
  storage::AlarmChord(rig.ctx());
  // Each pair reads as a frequency and the milliseconds since the change before it: the sound is
  // switched off at 100, 262 Hz follows at once, 330 and 392 Hz come 500 ms apart, and silence
  // after another 500.
  const std::vector<std::pair<int, std::int64_t>> expected = {
      {0, 100}, {262, 0}, {330, 500}, {392, 500}, {0, 500}};
  EXPECT_EQ(rig.Tones(), expected);
  // The closing silence makes no further change of tone, so only the clock shows it: 3 x 500 + 500
  // = 2000.
  EXPECT_EQ(rig.ctx().pc.Time().NowMs(), 100 + 2000);
}

}  // namespace
}  // namespace storage_test
