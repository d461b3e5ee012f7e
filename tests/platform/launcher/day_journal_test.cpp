#include "platform/launcher/day_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/host_files.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::uint8_t> Image(std::size_t size, std::uint8_t fill) {
  return std::vector<std::uint8_t>(size, fill);
}

std::vector<std::string> Names(const fs::path& folder) {
  return ListHostDirectory(folder).fileNames;
}

TEST(DayJournalTest, TheFolderIsMadeWithTheFirstCopyAndEachCopyReplacesTheOneBefore) {
  TempDir dir;
  const fs::path folder = dir.Path() / "data" / "kalvanor";
  FolderDayJournal journal(folder, "2026-12-31_09-05-07");
  EXPECT_FALSE(fs::exists(dir.Path() / "data")) << "nothing before the first copy";

  journal.KeepDay(Image(7111, 5));
  EXPECT_EQ(journal.Failure(), "");
  EXPECT_EQ(journal.File(), folder / "2026-12-31_09-05-07.KV2");
  EXPECT_EQ(ReadHostFile(journal.File()).bytes, Image(7111, 5));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "a data folder is the user's own";

  journal.KeepDay(Image(7111, 9));
  EXPECT_EQ(ReadHostFile(journal.File()).bytes, Image(7111, 9));
  // No second file, and no replacement file left behind.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"2026-12-31_09-05-07.KV2"});
}

TEST(DayJournalTest, ARunOfTheSameSecondGetsANameOfItsOwn) {
  TempDir dir;
  dir.WriteFile("2026-12-31_09-05-07.KV2", "older run");
  dir.WriteFile("2026-12-31_09-05-07-2.KV2", "older run too");
  FolderDayJournal journal(dir.Path(), "2026-12-31_09-05-07");
  journal.KeepDay(Image(7111, 1));
  EXPECT_EQ(journal.File(), dir.Path() / "2026-12-31_09-05-07-3.KV2");
  EXPECT_EQ(dir.ReadFile("2026-12-31_09-05-07.KV2"), "older run");
  EXPECT_EQ(dir.ReadFile("2026-12-31_09-05-07-2.KV2"), "older run too");
}

// Only the journal's own files count and go; the newest are kept, the run's own among them,
// with the runs of one second in the order they were made.
TEST(DayJournalTest, TheOldestRunsBeyondTheLimitAreRemovedAndNothingElse) {
  TempDir dir;
  const std::vector<std::string> journalFiles = {
      "2025-01-01_08-00-00.KV2", "2026-03-01_08-00-00.KV2", "2026-03-01_08-00-00-2.KV2",
      "2026-03-01_08-00-00-10.KV2", "2026-12-30_23-59-59.KV2"};
  const std::vector<std::string> others = {"ANNA.KV2", "2026-03-01_08-00-00.TXT",
                                           "2024-01-01_08-00-00-1.KV2", "2024-01-01_8-00-00.KV2",
                                           "notes.txt"};
  for (const std::string& name : journalFiles) dir.WriteFile(name, "day");
  for (const std::string& name : others) dir.WriteFile(name, "other");

  FolderDayJournal journal(dir.Path(), "2026-12-31_09-05-07", 3);
  journal.KeepDay(Image(7111, 2));

  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {"2026-03-01_08-00-00-10.KV2", "2026-12-30_23-59-59.KV2",
                                   "2026-12-31_09-05-07.KV2"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
}

TEST(DayJournalTest, AFolderThatCannotBeMadeIsReportedAndTriedAgain) {
  TempDir dir;
  dir.WriteFile("taken", "a file where the folder should be");
  FolderDayJournal journal(dir.Path() / "taken" / "kalvanor", "2026-12-31_09-05-07");
  journal.KeepDay(Image(7111, 3));
  EXPECT_NE(journal.Failure().find((dir.Path() / "taken").string()), std::string::npos)
      << journal.Failure();
  EXPECT_TRUE(journal.File().empty());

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
    EXPECT_EQ(DefaultJournalFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(DayJournalTest, TheRunNameIsTheStartInLocalTimeWithLeadingZeros) {
  std::tm started{};
  started.tm_year = 2027 - 1900;
  started.tm_mon = 0;
  started.tm_mday = 2;
  started.tm_hour = 7;
  started.tm_min = 4;
  started.tm_sec = 9;
  EXPECT_EQ(JournalRunName(started), "2027-01-02_07-04-09");
}

}  // namespace
}  // namespace platform
