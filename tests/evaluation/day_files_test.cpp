// Reading the day files: folders, the check of the simulator's load and the reasons for a
// refusal, in German.
#include "evaluation/day_files.h"

#include <gtest/gtest.h>

#include "evaluation/class_evaluation.h"
#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

using evaluation::DayFile;

std::vector<std::string> Names(const std::vector<DayFile>& files) {
  std::vector<std::string> names;
  for (const DayFile& file : files) names.push_back(file.name);
  return names;
}

TEST(DayFiles, AFolderStandsForItsDayFilesInAnyCaseSortedByName) {
  kvtest::TempDir folder;
  for (const char* name : {"ZORA.KV2", "anna.kv2", "Bert.Kv2", "NOTES.TXT", "KV2", "X.KV2.BAK"}) {
    folder.WriteFile(name, "x");
  }
  std::filesystem::create_directory(folder.Path() / "SUB.KV2");
  std::vector<std::string> notes;
  const std::vector<DayFile> files = evaluation::ListDayFiles({folder.Path()}, notes);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"Bert.Kv2", "ZORA.KV2", "anna.kv2"}));
  EXPECT_TRUE(notes.empty());

  kvtest::TempDir empty;
  const std::vector<DayFile> none = evaluation::ListDayFiles({empty.Path()}, notes);
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("keine Tagesdateien"), std::string::npos);
}

TEST(DayFiles, EveryKindOfBrokenFileIsRefusedWithItsReason) {
  const std::string valid = evaltest::ImageText(evaltest::EndedDay({0.4, 0.6}));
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
  for (const auto& c : cases) {
    folder.WriteFile(c.name, c.content);
    paths.push_back(folder.Path() / c.name);
  }
  paths.push_back(folder.Path() / "FEHLT.KV2");
  std::vector<std::string> notes;
  const evaluation::ClassEvaluation result = evaluation::EvaluateClass(
      evaluation::ListDayFiles(paths, notes), {}, 1, evaltest::MeritOrderSearch());
  ASSERT_EQ(result.files.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(result.files[i].refusal, cases[i].reason) << cases[i].name;
  }
  EXPECT_EQ(result.files.back().refusal, "nicht lesbar: nicht gefunden");
  EXPECT_EQ(result.RefusedCount(), std::size(cases));
  // The good file is evaluated all the same.
  ASSERT_EQ(result.ranking.size(), 1u);
  EXPECT_EQ(result.FileOf(result.ranking[0]).name, "GUT.KV2");
  EXPECT_TRUE(result.ranking[0].review.complete);
}

TEST(DayFiles, AFolderGivenAsAFileIsUnreadable) {
  kvtest::TempDir folder;
  DayFile entry{folder.Path(), "x", "", {}};
  evaluation::ReadDayFile(entry);
  EXPECT_EQ(entry.refusal, "nicht lesbar: ist ein Ordner");
}

}  // namespace
