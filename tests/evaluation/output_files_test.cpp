// The reports' files: what older versions left beside a report when they were killed is removed
// when the report is written again, and nothing else is.
#include "evaluation/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace {

const std::string kCsv = "\xEF\xBB\xBFRang;Datei;Tag";

// Sets a file's times to `minutes` ago, without following a link.
void Age(const std::filesystem::path& file, int minutes) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= minutes * 60;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

TEST(OutputFiles, AReportRemovesTheOldTemporariesOfKilledRunsAndNothingElse) {
  kvtest::TempDir folder;
  struct Leftover {
    std::string name;
    std::string content;
    int minutesOld;
    bool removed;
  };
  const std::vector<Leftover> files = {
      {"k.csv.Ab12Cd", kCsv + ";Stunde", 10, true},  // a whole or torn report
      {"k.csv.x9YzQ3", "", 10, true},                // killed before it was written
      {"k.csv.Rang,1", "Rang,Datei", 10, false},     // not a temporary's suffix
      {"k.csv.Qr56St", kCsv, 1, false},              // a run that may still be writing it
      {"k.csv.Kopie1", kCsv, 10, false},             // shaped like a name a person gives
      {"k.csv.backup", kCsv, 10, false},
      {"k.csv.202601", kCsv, 10, false},
      {"k.csv.Ab12C", kCsv, 10, false},  // five characters, seven
      {"k.csv.Ab12Cde", kCsv, 10, false},
      {"l.csv.Ab12Cd", kCsv, 10, false},  // another report's
      {"k.csv.Mn78Op", "meine Notizen", 10, false},
      {"k.pdf.Ab12Cd", "%PDF-1.5", 10, false},  // the temporary of the PDF, not of the CSV
  };
  for (const Leftover& file : files) {
    folder.WriteFile(file.name, file.content);
    Age(folder.Path() / file.name, file.minutesOld);
  }
  // A link to a file, a folder and a file with a second link are no temporaries.
  folder.WriteFile("notiz.txt", kCsv);
  std::filesystem::create_symlink("notiz.txt", folder.Path() / "k.csv.Ln90Kj");
  std::filesystem::create_directory(folder.Path() / "k.csv.Dr12Xy");
  std::filesystem::create_hard_link(folder.Path() / "notiz.txt", folder.Path() / "k.csv.Hl34Ab");
  for (const char* name : {"k.csv.Ln90Kj", "k.csv.Dr12Xy", "k.csv.Hl34Ab"}) {
    Age(folder.Path() / name, 10);
  }
  // Another user's file is not this user's to clear up.
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    folder.WriteFile("k.csv.Us56Er", kCsv);
    ASSERT_EQ(::chown((folder.Path() / "k.csv.Us56Er").c_str(), 65534, 65534), 0);
    Age(folder.Path() / "k.csv.Us56Er", 10);
  }

  const std::string report = kCsv + "\r\n";
  ASSERT_EQ(evaluation::ReplaceFile(
                folder.Path() / "k.csv",
                {reinterpret_cast<const std::uint8_t*>(report.data()), report.size()}),
            0);
  EXPECT_EQ(folder.ReadFile("k.csv"), report);
  for (const Leftover& file : files) {
    EXPECT_EQ(std::filesystem::exists(folder.Path() / file.name), !file.removed) << file.name;
  }
  for (const char* name : {"k.csv.Ln90Kj", "k.csv.Dr12Xy", "k.csv.Hl34Ab", "notiz.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder.Path() / name)))
        << name;
  }
  if (asRoot) {
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "k.csv.Us56Er"));
  }

  // The PDF's temporary goes when the PDF is written.
  const std::string pdf = "%PDF-1.5\n";
  ASSERT_EQ(
      evaluation::ReplaceFile(folder.Path() / "k.pdf",
                              {reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size()}),
      0);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "k.pdf.Ab12Cd"));
}

}  // namespace
