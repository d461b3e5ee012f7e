/*
 * Checks ListDirectory on real temporary directories and with injected search errors. One suite
 * reads the names back from their cells on the screen, one follows the error message and its wait
 * for Enter, and one expects a layout that does not fit to end the program. The calls share the
 * place of the list, column 3 and row 14, and the first two suites also share the layout of four
 * cells of nine columns with the right edge at 40.
 */
#include "storage/directory_listing.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/pc/pc_keyboard.h"
#include "storage_rig.h"

namespace storage_test {
namespace {

constexpr int kNamesOnScreen = 48;  // rows 14 to 25, four to a row

void CreateFiles(const fs::path& dir, const std::vector<std::string>& names) {
  for (const auto& name : names) std::ofstream(dir / name) << "x";
}

// Gives count different names, first from the fixed ones of one to eight letters, then N with two
// letters counted in base 26: index 5 gives "NAF", index 299 gives "NLN". The two letters are
// enough for indexes below 676.
std::vector<std::string> DayFiles(int count) {
  std::vector<std::string> names = {"TAG1", "ABCDEFGH", "B", "MONTAG", "Z"};
  names.resize(std::min<std::size_t>(names.size(), static_cast<std::size_t>(count)));
  for (int i = static_cast<int>(names.size()); i < count; ++i) {
    names.push_back(std::string("N") + static_cast<char>('A' + i / 26) +
                    static_cast<char>('A' + i % 26));
  }
  return names;
}

// For a text of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text
// is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ListingGrid : public testing::TestWithParam<int> {};

TEST_P(ListingGrid, PlacesEachNameInItsCellUpToTheLastRow) {
  const int count = GetParam();
  StorageRig rig("");
  const std::vector<std::string> names = DayFiles(count);
  std::vector<std::string> files;
  for (const auto& name : names) files.push_back(name + ".KV2");
  // Neither other extensions, nor directories, nor hidden files are listed.
  files.insert(files.end(), {"NOTES.TXT", "KV2", ".HIDDEN.KV2"});
  CreateFiles(rig.Drive('C'), files);
  fs::create_directory(rig.Drive('C') / "SUB.KV2");
  // Stands outside the list, so clearing or scrolling the screen would be noticed.
  ui::WriteAt(rig.ctx(), 1, 1, "marker");

  int status = -1;
  storage::ListDirectory(rig.ctx(), "*.KV2", 40, 9, 4, 3, 14, status);

  EXPECT_EQ(status, 0);
  // Even a list that is cut off at the last row must not stop for a key.
  EXPECT_TRUE(rig.frontEnd().Waits().empty());
  const Screen screen = rig.screen();
  EXPECT_EQ(screen.Text(1, 1, 6), "marker");
  // Sets are used because the order in which the directory hands out its names is not fixed.
  const std::set<std::string> expected(names.begin(), names.end());
  std::set<std::string> shown;
  const int listed = std::min(count, kNamesOnScreen);
  for (int n = 0; n < kNamesOnScreen; ++n) {
    // Name 47, the last that fits, is at column 3 + 9 x 3 = 30 and row 14 + 11 = 25.
    const int column = 3 + 9 * (n % 4);
    const int row = 14 + n / 4;
    const std::string cell = screen.Text(column, row, 9);
    if (n >= listed) {
      EXPECT_EQ(cell, std::string(9, ' ')) << "cell " << n;
      continue;
    }
    // A name fills at most eight columns and leaves a blank before the next cell.
    EXPECT_EQ(cell.back(), ' ') << "cell " << n;
    const std::string name = Trimmed(cell);
    EXPECT_TRUE(expected.contains(name)) << "cell " << n << ": " << name;
    shown.insert(name);
  }
  // A name shown twice would make the set smaller than the number of filled cells.
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(listed));
  // A scroll at the bottom row would push the first names up into row 13.
  EXPECT_EQ(Trimmed(screen.Text(1, 13, 40)), "");
}

// One name, one more than a row holds, exactly a full grid, and two counts beyond it.
INSTANTIATE_TEST_SUITE_P(Counts, ListingGrid, testing::Values(1, 5, 48, 60, 300));

struct FailureCase {
  std::optional<int> injected;  // the error of the first search; none: a real drive
  bool driveReady;
  int status;
  const char* message;
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << "status " << c.status; }
};

class ListingFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ListingFailure, ShowsTheMessageAndWaitsForEnter) {
  const FailureCase& c = GetParam();
  RigOptions options;
  if (!c.driveReady) options.Missing({3});
  StorageRig rig("x <Esc> <Enter>", options);
  // The search runs on the current drive, so the missing drive D: has to be selected first.
  if (!c.driveReady) rig.ctx().pc.DosServices().SelectDrive(3);
  // Without an injected error the real result counts: 18 on the empty drive C:, 152 on the missing
  // one.
  rig.faults().findFirstError = c.injected;
  // An Enter typed before the message is dropped, so that the message is seen.
  rig.pc().PushKey(platform::kEnterKey);

  int status = -1;
  storage::ListDirectory(rig.ctx(), "*.KV2", 40, 9, 4, 3, 14, status);

  EXPECT_EQ(status, c.status);
  const Screen screen = rig.screen();
  EXPECT_EQ(screen.Text(3, 14, 21), c.message);
  EXPECT_EQ(screen.Text(3, 15, 7), "<ENTER>");
  EXPECT_EQ(rig.frontEnd().Bells(), 1);
  // Only Enter ends the wait.
  EXPECT_EQ(rig.frontEnd().Waits().size(), 3u);
}

// The codes do not split into plain ranges: 15 and 18 mean that no file was found, while 16
// between them is a read error. The messages are padded to 21 characters, the width that is read
// back.
INSTANTIATE_TEST_SUITE_P(
    Codes, ListingFailure,
    testing::Values(FailureCase{std::nullopt, true, 18, "Keine Datei gefunden "},
                    FailureCase{std::nullopt, false, 152, "Laufwerk nicht bereit"},
                    FailureCase{1, true, 1, "Keine Datei gefunden "},
                    FailureCase{2, true, 2, "Keine Datei gefunden "},
                    FailureCase{15, true, 15, "Keine Datei gefunden "},
                    FailureCase{16, true, 16, "Fehler beim Lesen    "},
                    FailureCase{100, true, 100, "Fehler beim Lesen    "},
                    FailureCase{154, true, 154, "Fehler beim Lesen    "},
                    FailureCase{152, true, 152, "Laufwerk nicht bereit"}));

struct Layout {
  std::uint8_t rightEdge;
  std::uint8_t cellWidth;
  std::uint8_t columns;
  // Without int{} the std::uint8_t members would be printed as characters.
  friend void PrintTo(const Layout& l, std::ostream* out) {
    *out << int{l.rightEdge} << "/" << int{l.cellWidth} << "/" << int{l.columns};
  }
};

class WrongLayout : public testing::TestWithParam<Layout> {};

TEST_P(WrongLayout, EndsTheProgram) {
  // With the list at column 3, the edge 39 leaves 39 - 3 - 36 = 0 and the edge 20 leaves -19; both
  // are refused.
  const Layout& layout = GetParam();
  StorageRig rig("");
  CreateFiles(rig.Drive('C'), {"TAG1.KV2"});
  ui::WriteAt(rig.ctx(), 1, 3, "DIR");
  int status = -1;
  try {
    storage::ListDirectory(rig.ctx(), "*.KV2", layout.rightEdge, layout.cellWidth, layout.columns,
                           3, 14, status);
    // A normal return is the failure here, since the call has to leave by ProgramExit.
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 0);
  }
  EXPECT_EQ(rig.screen().Text(1, 4, 25), " Falsche Parameter in DIR");
  EXPECT_EQ(rig.frontEnd().Bells(), 1);
  // TAG1.KV2 matches the pattern, so an empty row shows that the arguments are checked before
  // anything is listed.
  EXPECT_EQ(Trimmed(rig.screen().Text(1, 14, 40)), "");
}

// 40 - 3 - 9 x 4 = 1 is the narrowest layout that passes; no columns leave no place at all.
INSTANTIATE_TEST_SUITE_P(Arguments, WrongLayout,
                         testing::Values(Layout{39, 9, 4}, Layout{20, 9, 4}, Layout{40, 9, 0}));

}  // namespace
}  // namespace storage_test
