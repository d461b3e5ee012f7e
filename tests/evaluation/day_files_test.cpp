// Reading the day files: folders, the check of the simulator's load and the reasons for a
// refusal, in German.
#include "evaluation/day_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "evaluation/class_evaluation.h"
#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

using evaluation::DayFile;

// Real files are put into a temporary folder and taken through the two steps of reading.
// ListDayFiles turns folders and paths into entries with a display name, and adds a note for a
// folder that yields none. ReadDayFile, ReadDayFiles or EvaluateClass then reads the entries and
// leaves a German reason in refusal, which stays empty for an accepted file. A refused entry keeps
// its place in the list, so the tests can compare by index.
std::vector<std::string> Names(const std::vector<DayFile>& files) {
  std::vector<std::string> names;
  for (const DayFile& file : files) names.push_back(file.name);
  return names;
}

// Sorting goes by character code, so capitals come before small letters and "anna.kv2" is last.
// The extension must stand at the end and after a dot: "KV2" and "X.KV2.BAK" are left out. The
// content "x" is no valid day, yet listing does not mind.
TEST(DayFiles, AFolderStandsForItsDayFilesInAnyCaseSortedByName) {
  kvtest::TempDir folder;
  for (const char* name : {"ZORA.KV2", "anna.kv2", "Bert.Kv2", "NOTES.TXT", "KV2", "X.KV2.BAK"}) {
    folder.WriteFile(name, "x");
  }
  // A folder inside the folder is not listed, even when its name ends like a day file's.
  std::filesystem::create_directory(folder.Path() / "SUB.KV2");
  std::vector<std::string> notes;
  const std::vector<DayFile> files = evaluation::ListDayFiles({folder.Path()}, notes);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"Bert.Kv2", "ZORA.KV2", "anna.kv2"}));
  EXPECT_TRUE(notes.empty());

  kvtest::TempDir empty;
  // The same notes vector is passed again. It was still empty, so the single note must come from
  // this call.
  const std::vector<DayFile> none = evaluation::ListDayFiles({empty.Path()}, notes);
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("keine Tagesdateien"), std::string::npos);
}

TEST(DayFiles, EveryKindOfBrokenFileIsRefusedWithItsReason) {
  const std::string valid = evaltest::ImageText(evaltest::EndedDay({0.4, 0.6}));
  // Changes one byte in a copy of the valid image, so that each refusal can only come from that
  // byte. The length stays at 7111.
  auto with = [&valid](std::size_t offset, char byte) {
    std::string image = valid;
    image[offset] = byte;
    return image;
  };
  const struct {
    std::string name;
    std::string content;
    std::string reason;
  } cases[] = {
      {"KURZ.KV2", valid.substr(0, 3120), "keine Tagesdatei: 3120 statt 7111 Bytes"},
      {"LANG.KV2", valid + "x", "keine Tagesdatei: 7112 statt 7111 Bytes"},
      {"LEER.KV2", "", "keine Tagesdatei: 0 statt 7111 Bytes"},
      {"STUNDE.KV2", with(6958, 37), "Stunde 37 ungültig"},
      {"NEG.KV2", with(6958, '\xFF'), "Stunde -1 ungültig"},
      {"WAHL.KV2", with(6974, 12), "gewähltes Kraftwerk 12 ungültig"},
      {"REGEL.KV2", with(6976, 8), "Regelkraftwerk 8 ungültig"},
      {"ZULETZT.KV2", with(6975, 10), "zuletzt regelndes Kraftwerk 10 ungültig"},
      {"SCHRITT.KV2", with(6959, 2), "Auswahlschritt 2 ungültig"},
      {"TEXT.KV2", with(1738 + 41 * 3, 41), "Textlänge 41 in plantText1 ungültig"},
      {"GUT.KV2", valid, ""},
  };
  kvtest::TempDir folder;
  std::vector<std::filesystem::path> paths;
  // The paths are passed one by one in the order of the cases, because a folder would be sorted by
  // name and result.files[i] would no longer belong to cases[i].
  for (const auto& c : cases) {
    folder.WriteFile(c.name, c.content);
    paths.push_back(folder.Path() / c.name);
  }
  // This file is never written. It still has to appear in the result, with its own reason, instead
  // of vanishing from the list.
  paths.push_back(folder.Path() / "FEHLT.KV2");
  std::vector<std::string> notes;
  const evaluation::ClassEvaluation result = evaluation::EvaluateClass(
      evaluation::ListDayFiles(paths, notes), {}, 1, evaltest::MeritOrderSearch());
  ASSERT_EQ(result.files.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(result.files[i].refusal, cases[i].reason) << cases[i].name;
  }
  EXPECT_EQ(result.files.back().refusal, "nicht lesbar: nicht gefunden");
  // Ten of the eleven cases are broken and the missing file makes eleven again, so the count
  // equals the number of cases although GUT.KV2 is accepted.
  EXPECT_EQ(result.RefusedCount(), std::size(cases));
  // The good file is evaluated all the same.
  ASSERT_EQ(result.ranking.size(), 1u);
  EXPECT_EQ(result.FileOf(result.ranking[0]).name, "GUT.KV2");
  EXPECT_TRUE(result.ranking[0].review.complete);
}

// Values beyond the simulator's, tables other than the built-in ones: decoded, and refused.
TEST(DayFiles, ADayThatDecodesButIsImplausibleOrEditedIsRefused) {
  const core::DayState valid = evaltest::EndedDay({0.4, 0.6});
  core::DayState huge = valid;
  // One changed value in an otherwise valid day: the image still has the right size and decodes,
  // so the refusal must come from the check of the values.
  huge.demand[5] = 1e12;
  core::DayState edited = valid;
  edited.costPerKwh[core::kK3] = 1;
  kvtest::TempDir folder;
  folder.WriteFile("RIESE.KV2", evaltest::ImageText(huge));
  folder.WriteFile("BILLIG.KV2", evaltest::ImageText(edited));
  std::vector<std::string> notes;
  const evaluation::ClassEvaluation result = evaluation::EvaluateClass(
      evaluation::ListDayFiles({folder.Path()}, notes), {}, 1, evaltest::MeritOrderSearch());
  ASSERT_EQ(result.files.size(), 2u);
  // The folder is sorted by name, so BILLIG.KV2 comes first although it was written second.
  EXPECT_EQ(result.files[0].refusal, "veränderte Kosten-Tabellen: Kosten je kWh von K3 1 statt 28");
  EXPECT_EQ(result.files[1].refusal,
            "Abnahme 1,0·10¹² MW in Stunde 5 liegt außerhalb dessen, was der Simulator erzeugt");
  EXPECT_TRUE(result.ranking.empty());
}

// Only regular files are read, without waiting: a FIFO with no writer, a device, a socket. A
// file named twice, or by a second link, is read once.
TEST(DayFiles, OnlyRegularFilesAreReadAndEachOnce) {
  kvtest::TempDir folder;
  const std::string valid = evaltest::ImageText(evaltest::EndedDay({0.4, 0.6}));
  folder.WriteFile("ANNA.KV2", valid);
  // A hard link gives the same file a second name; comparing paths would not reveal it.
  ASSERT_EQ(::link((folder.Path() / "ANNA.KV2").c_str(), (folder.Path() / "ZWEI.KV2").c_str()), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
  // guard against it would hang this test.
  ASSERT_EQ(::mkfifo((folder.Path() / "ROHR.KV2").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder.Path() / "SOCKE.KV2").string();
  // The strict comparison leaves room for the closing zero byte. copy() does not write one; it is
  // there because address was zero-initialised.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::vector<std::string> notes;
  // The folder's files come first, sorted, then the two single paths in the order given. The first
  // ANNA.KV2 is therefore the one that is read, and the later one is refused as a repeat.
  // /dev/zero never ends, so it must be refused by its kind and not by its size.
  std::vector<DayFile> files =
      evaluation::ListDayFiles({folder.Path(), folder.Path() / "ANNA.KV2", "/dev/zero"}, notes);
  evaluation::ReadDayFiles(files, {});
  ::close(sock);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ANNA.KV2", ""},
      {"ROHR.KV2", "keine reguläre Datei: eine Pipe (FIFO)"},
      {"SOCKE.KV2", "keine reguläre Datei: ein Socket"},
      // ANNA.KV2 is named twice, so both entries show their folders.
      {"ZWEI.KV2", "dieselbe Datei wie " + (folder.Path() / "ANNA.KV2").string()},
      {"ANNA.KV2", "zweimal angegeben"},
      {"zero", "keine reguläre Datei: ein Gerät"},
  };
  // Stops the test on a wrong count, before the loop indexes both lists.
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].refusal, expected[i].second) << i;
  }
}

// Files of the same name in different folders are told apart by their folders; control
// characters and invalid UTF-8 of a name are shown escaped.
TEST(DayFiles, NamesThatRepeatShowTheirFoldersAndNoNameReachesTheTerminalRaw) {
  kvtest::TempDir folder;
  // Both parent folders are called x, so one level would give "x/TAG.KV2" twice. The names have to
  // reach up to a and b to differ.
  std::filesystem::create_directories(folder.Path() / "a" / "x");
  std::filesystem::create_directories(folder.Path() / "b" / "x");
  folder.WriteFile("a/x/TAG.KV2", "1");
  folder.WriteFile("b/x/TAG.KV2", "2");
  folder.WriteFile("a/\x1b[2J\xff.KV2", "3");
  std::vector<std::string> notes;
  const std::vector<DayFile> files = evaluation::ListDayFiles(
      {folder.Path() / "a", folder.Path() / "a" / "x", folder.Path() / "b" / "x"}, notes);
  // The name that occurs once is shown without its folder. TAG.KV2 of a/x appears once although a
  // is given too, since a folder's subfolders are not searched.
  EXPECT_EQ(Names(files),
            (std::vector<std::string>{"\\x1b[2J\\xff.KV2", "a/x/TAG.KV2", "b/x/TAG.KV2"}));
}

TEST(DayFiles, AFolderGivenAsAFileIsUnreadable) {
  kvtest::TempDir folder;
  // The entry is built by hand because ListDayFiles would replace a folder by the day files in it.
  // Here the folder itself has to reach the reader.
  DayFile entry{folder.Path(), "x", "", {}, {}};
  evaluation::ReadDayFile(entry);
  EXPECT_EQ(entry.refusal, "nicht lesbar: ist ein Ordner");
}

}  // namespace
