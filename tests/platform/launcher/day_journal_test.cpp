/*
 * Runs FolderDayJournal in temporary folders: KeepDay writes a whole day image to a .KV2 file,
 * then File tells where it went and Failure why it did not. The first successful copy claims a
 * file name, later copies overwrite that file, and runs beyond a limit are removed. Two functions
 * are checked from tables without touching the disk: DefaultJournalFolder picks the folder from
 * the environment values, and JournalRunName builds a run name of the form the journals here are
 * constructed with.
 */
#include "platform/launcher/day_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_files.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Round brackets matter: in braces, size and fill would be read as two elements. One repeated byte
// makes it easy to tell which copy a file holds.
std::vector<std::uint8_t> Image(std::size_t size, std::uint8_t fill) {
  return std::vector<std::uint8_t>(size, fill);
}

// The listing is sorted and leaves out folders, so it can be compared with a sorted list of names.
std::vector<std::string> Names(const fs::path& folder) {
  return ListHostDirectory(folder).fileNames;
}

TEST(DayJournalTest, TheFolderIsMadeWithTheFirstCopyAndEachCopyReplacesTheOneBefore) {
  TempDir dir;
  const fs::path folder = dir.Path() / "data" / "kalvanor";
  FolderDayJournal journal(folder, "2026-12-31_09-05-07");
  EXPECT_FALSE(fs::exists(dir.Path() / "data")) << "nothing before the first copy";

  // Neither "data" nor "kalvanor" exists yet, so this copy has to make both levels.
  journal.KeepDay(Image(7111, 5));
  EXPECT_EQ(journal.Failure(), "");
  EXPECT_EQ(journal.File(), folder / "2026-12-31_09-05-07.KV2");
  EXPECT_EQ(ReadHostFile(journal.File()).bytes, Image(7111, 5));
  struct stat info {};
  // Under the common umask 022 a new folder would be 0755, open to other users for reading.
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "a data folder is the user's own";

  // The size stays the same and the fill goes from 5 to 9, so the content shows which copy is in
  // the file.
  journal.KeepDay(Image(7111, 9));
  EXPECT_EQ(ReadHostFile(journal.File()).bytes, Image(7111, 9));
  // No second file, and no replacement file left behind.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"2026-12-31_09-05-07.KV2"});
}

TEST(DayJournalTest, ARunOfTheSameSecondGetsANameOfItsOwn) {
  TempDir dir;
  // The plain name and number 2 are both taken, so the search must go on to 3. The number goes
  // between the time and the login, not at the end.
  dir.WriteFile("2026-12-31_09-05-07_anna_pc12.KV2", "older run");
  dir.WriteFile("2026-12-31_09-05-07-2_anna_pc12.KV2", "older run too");
  FolderDayJournal journal(dir.Path(), "2026-12-31_09-05-07_anna_pc12");
  journal.KeepDay(Image(7111, 1));
  EXPECT_EQ(journal.File(), dir.Path() / "2026-12-31_09-05-07-3_anna_pc12.KV2");
  EXPECT_EQ(dir.ReadFile("2026-12-31_09-05-07_anna_pc12.KV2"), "older run");
  EXPECT_EQ(dir.ReadFile("2026-12-31_09-05-07-2_anna_pc12.KV2"), "older run too");
}

// Runs that start together with one folder: each takes a name of its own with its first copy,
// and later copies go to that file alone.
TEST(DayJournalTest, RunsStartedTogetherNeverShareAFile) {
  TempDir dir;
  constexpr int kRuns = 20;
  // The journals are held by pointer, so the vector can grow without moving one of them.
  std::vector<std::unique_ptr<FolderDayJournal>> journals;
  for (int i = 0; i < kRuns; ++i) {
    journals.push_back(std::make_unique<FolderDayJournal>(dir.Path(), "2027-01-04_10-19-13_a_b"));
  }
  std::atomic<int> ready = 0;
  std::vector<std::thread> runs;
  for (int i = 0; i < kRuns; ++i) {
    // i is captured by value because the loop changes it while the thread may still be starting.
    runs.emplace_back([&, i] {
      // Each thread counts itself in and waits for the other 19, so the first copies compete for
      // the same name. Without this, early threads could be done before the last ones start.
      ++ready;
      while (ready < kRuns) std::this_thread::yield();
      journals[i]->KeepDay(Image(7111, static_cast<std::uint8_t>(i)));
      // Run 7 writes 7, then 107. The highest value is 119, which fits in a byte, and no two runs
      // share one, so a shared file would show a foreign fill.
      journals[i]->KeepDay(Image(7111, static_cast<std::uint8_t>(100 + i)));
    });
  }
  // The journals are read below without a lock, which needs all threads to have ended.
  for (std::thread& run : runs) run.join();
  std::set<fs::path> files;
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(journals[i]->Failure(), "");
    files.insert(journals[i]->File());
    EXPECT_EQ(ReadHostFile(journals[i]->File()).bytes,
              Image(7111, static_cast<std::uint8_t>(100 + i)));
  }
  // The set drops duplicates, so 20 entries mean 20 different paths.
  EXPECT_EQ(files.size(), static_cast<std::size_t>(kRuns));
  EXPECT_EQ(Names(dir.Path()).size(), static_cast<std::size_t>(kRuns)) << "nothing else left";
}

// Only the journal's own files count and go: those of this login and machine, and those named
// after the time alone. The newest are kept, the run's own among them, with the runs of one
// second in the order they were made.
TEST(DayJournalTest, TheOldestRunsBeyondTheLimitAreRemovedAndNothingElse) {
  TempDir dir;
  // With the new run there are six, and the limit of 3 keeps the last three: number 10 of
  // 2026-03-01, 2026-12-30 and the new one. Numbers must be compared as numbers: in plain text
  // order "-10" comes before "-2", and both come before "_anna", so the wrong run of that second
  // would stay.
  const std::vector<std::string> journalFiles = {
      "2025-01-01_08-00-00.KV2", "2026-03-01_08-00-00_anna_pc12.KV2",
      "2026-03-01_08-00-00-2_anna_pc12.KV2", "2026-03-01_08-00-00-10_anna_pc12.KV2",
      "2026-12-30_23-59-59.KV2"};
  // Near misses: no time in the name, another extension, the number 1, an hour of one digit,
  // another login, another machine, and a login that merely ends in "anna". Those of 2024 are
  // older than the journal's files and would go first if they were counted.
  const std::vector<std::string> others = {"ANNA.KV2",
                                           "2026-03-01_08-00-00.TXT",
                                           "2024-01-01_08-00-00-1.KV2",
                                           "2024-01-01_8-00-00.KV2",
                                           "2024-01-01_08-00-00_ben_pc12.KV2",
                                           "2024-01-01_08-00-00_anna_pc13.KV2",
                                           "2024-01-01_08-00-00_x-anna_pc12.KV2",
                                           "notes.txt"};
  for (const std::string& name : journalFiles) dir.WriteFile(name, "day");
  for (const std::string& name : others) dir.WriteFile(name, "other");

  FolderDayJournal journal(dir.Path(), "2026-12-31_09-05-07_anna_pc12", 3);
  journal.KeepDay(Image(7111, 2));

  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {"2026-03-01_08-00-00-10_anna_pc12.KV2",
                                   "2026-12-30_23-59-59.KV2", "2026-12-31_09-05-07_anna_pc12.KV2"});
  // The listing comes sorted, while the expected names were joined from two lists.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
}

TEST(DayJournalTest, AFolderThatCannotBeMadeIsReportedAndTriedAgain) {
  TempDir dir;
  dir.WriteFile("taken", "a file where the folder should be");
  FolderDayJournal journal(dir.Path() / "taken" / "kalvanor", "2026-12-31_09-05-07");
  journal.KeepDay(Image(7111, 3));
  // The message must name the path in the way; the rest of its wording is left open.
  EXPECT_NE(journal.Failure().find((dir.Path() / "taken").string()), std::string::npos)
      << journal.Failure();
  // No file was written, so no name is claimed.
  EXPECT_TRUE(journal.File().empty());

  // The same journal object is used again: a failure is not final. With the obstacle gone, the
  // next copy makes the folder, writes the file and clears the failure text.
  fs::remove(dir.Path() / "taken");
  journal.KeepDay(Image(7111, 4));
  EXPECT_EQ(journal.Failure(), "");
  EXPECT_EQ(ReadHostFile(journal.File()).bytes, Image(7111, 4));
}

TEST(DayJournalTest, TheDefaultFolderFollowsTheDataHomeOfTheUser) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::optional<fs::path> folder;
  };
  // An unset, empty or relative XDG_DATA_HOME does not count, and .local/share below the home
  // folder is used. An absolute one works even without a home. With neither there is no folder,
  // and the result is empty.
  const Case cases[] = {
      {"/x/data", "/home/anna", fs::path("/x/data/kalvanor")},
      {nullptr, "/home/anna", fs::path("/home/anna/.local/share/kalvanor")},
      {"", "/home/anna", fs::path("/home/anna/.local/share/kalvanor")},
      {"relative/data", "/home/anna", fs::path("/home/anna/.local/share/kalvanor")},
      {"/x/data", nullptr, fs::path("/x/data/kalvanor")},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // Streaming a null char pointer is undefined, so an unset variable is printed as a word.
    EXPECT_EQ(DefaultJournalFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The start in local time with leading zeros, then the login and the machine in characters that
// are safe in a file name on every system.
TEST(DayJournalTest, TheRunNameIsTheStartTheLoginAndTheMachine) {
  // tm_year counts from 1900 and tm_mon from 0, so this is January 2027. The parts of one digit
  // test the leading zeros.
  std::tm started{};
  started.tm_year = 2027 - 1900;
  started.tm_mon = 0;
  started.tm_mday = 2;
  started.tm_hour = 7;
  started.tm_min = 4;
  started.tm_sec = 9;
  struct Case {
    std::string login;
    std::string host;
    std::string name;
  };
  // The machine name ends at its first dot and the login after 32 characters. Each byte other than
  // a letter, digit or hyphen becomes a hyphen: the o with two dots is two bytes in UTF-8 and
  // gives two. An underscore is replaced too, since it separates the parts of the name. Empty
  // parts become "unbekannt".
  const Case cases[] = {
      {"anna", "pc12", "2027-01-02_07-04-09_anna_pc12"},
      {"anna", "pc12.schule.example", "2027-01-02_07-04-09_anna_pc12"},
      {"Anna-Lena", "PC-12", "2027-01-02_07-04-09_Anna-Lena_PC-12"},
      {"j\xc3\xb6rg m_x", "a b", "2027-01-02_07-04-09_j--rg-m-x_a-b"},
      {"../..", "/etc", "2027-01-02_07-04-09_-----_-etc"},
      {"", "", "2027-01-02_07-04-09_unbekannt_unbekannt"},
      {std::string(40, 'a'), "h", "2027-01-02_07-04-09_" + std::string(32, 'a') + "_h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JournalRunName(started, c.login, c.host), c.name) << c.login << " " << c.host;
  }
}

}  // namespace
}  // namespace platform
