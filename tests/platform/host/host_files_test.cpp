// Whole host files: read, listed, written without losing an existing file.
#include "platform/host/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "tests/file_size_limit.h"
#include "tests/temp_dir.h"

namespace {

// The iterator pair takes the length from the view, so zero bytes inside the text are kept.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(HostFiles, ReadsAWholeFileOrSaysWhyNot) {
  kvtest::TempDir folder;
  // The length 4 is given because the literal alone would end at its zero byte and leave just
  // "ab".
  folder.WriteFile("A.KV2", std::string("ab\0c", 4));
  const platform::HostFileContents read = platform::ReadHostFile(folder.Path() / "A.KV2");
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.size, 4);
  EXPECT_EQ(read.bytes, Bytes(std::string_view("ab\0c", 4)));
  EXPECT_EQ(platform::ReadHostFile(folder.Path() / "B.KV2").error, ENOENT);
  // On Linux a folder can be opened for reading and fails at the read, so a check of the opening
  // alone would miss this case.
  EXPECT_EQ(platform::ReadHostFile(folder.Path()).error, EISDIR);
}

TEST(HostFiles, ListsTheFilesOfAFolderSortedWithoutItsFolders) {
  kvtest::TempDir folder;
  // The names are made in the opposite order to the one expected, so a listing in order of
  // creation would fail.
  folder.WriteFile("b", "");
  folder.WriteFile("A", "");
  std::filesystem::create_directory(folder.Path() / "C");
  const platform::HostDirectoryListing listing = platform::ListHostDirectory(folder.Path());
  EXPECT_EQ(listing.error, 0);
  EXPECT_EQ(listing.fileNames, (std::vector<std::string>{"A", "b"}));
  EXPECT_NE(platform::ListHostDirectory(folder.Path() / "none").error, 0);
  EXPECT_TRUE(platform::IsHostDirectory(folder.Path()));
  EXPECT_FALSE(platform::IsHostDirectory(folder.Path() / "A"));
}

TEST(HostFiles, CreateNewNeverReplacesAFileAndReplaceDoes) {
  using platform::HostWriteMode;
  kvtest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "ANNA.KV2";
  EXPECT_EQ(platform::WriteHostFile(file, Bytes("first"), HostWriteMode::kCreateNew), 0);
  EXPECT_EQ(platform::WriteHostFile(file, Bytes("second"), HostWriteMode::kCreateNew), EEXIST);
  // EEXIST alone would not show that the first content survived the refused write.
  EXPECT_EQ(folder.ReadFile("ANNA.KV2"), "first");
  EXPECT_EQ(platform::WriteHostFile(file, Bytes("third"), HostWriteMode::kReplace), 0);
  EXPECT_EQ(folder.ReadFile("ANNA.KV2"), "third");
  // Replace makes a file but not its folder: "no" does not exist, so the error comes back.
  EXPECT_EQ(
      platform::WriteHostFile(folder.Path() / "no" / "x", Bytes("x"), HostWriteMode::kReplace),
      ENOENT);
  // Nothing is left behind: no temporary files.
  EXPECT_EQ(platform::ListHostDirectory(folder.Path()).fileNames,
            (std::vector<std::string>{"ANNA.KV2"}));
}

// A replace keeps the old file's mode, never writes through a link, and a write that the disk
// does not take (here: files may not grow past 4 bytes) leaves the old file and no debris.
TEST(HostFiles, ReplaceKeepsTheModeRefusesALinkAndLosesNothingWhenTheDiskIsFull) {
  using platform::HostWriteMode;
  kvtest::TempDir folder;
  const std::filesystem::path file = folder.Path() / "plan.csv";
  folder.WriteFile("plan.csv", "old");
  // A file created under the common umask 022 ends up as 0644, so 0600 shows whether the new file
  // took over the old mode.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(platform::WriteHostFile(file, Bytes("new"), HostWriteMode::kReplace), 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // st_mode also holds the file type; the mask leaves the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The link points at plan.csv, so writing through it would turn "new" into "via".
  std::filesystem::create_symlink(file, folder.Path() / "link.csv");
  EXPECT_EQ(
      platform::WriteHostFile(folder.Path() / "link.csv", Bytes("via"), HostWriteMode::kReplace),
      EINVAL);
  EXPECT_EQ(folder.ReadFile("plan.csv"), "new");

  {
    // "too long" has 8 bytes. The limit object lives for this block alone, so the checks below run
    // after its end.
    const kvtest::FileSizeLimit limit(4);
    EXPECT_EQ(platform::WriteHostFile(file, Bytes("too long"), HostWriteMode::kReplace), EFBIG);
  }
  EXPECT_EQ(folder.ReadFile("plan.csv"), "new");
  // The refused link is still there as a link, and the failed replace has added no name of its
  // own.
  EXPECT_EQ(platform::ListHostDirectory(folder.Path()).fileNames,
            (std::vector<std::string>{"link.csv", "plan.csv"}));
}

}  // namespace
