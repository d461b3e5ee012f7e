// The best plans written as day files: one per reference, named as the reports name them, in
// a folder made when it is missing, never over a file that is there.
#include "evaluation/plan_files.h"

#include <gtest/gtest.h>

#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

evaluation::ClassEvaluation TwoPlans() {
  evaluation::ClassEvaluation result;
  result.references.resize(2);
  result.references[0].best.plan.day = evaltest::EndedDay({0.3, 0.6}, 300);
  result.references[1].best.plan.day = evaltest::EndedDay({0.6, 0.3});
  return result;
}

TEST(PlanFiles, EachBestPlanBecomesADayFileInAFolderMadeForThem) {
  kvtest::TempDir folder;
  const evaluation::ClassEvaluation result = TwoPlans();
  std::vector<std::string> failures;
  EXPECT_TRUE(evaluation::WritePlanFiles(result, folder.Path() / "plaene" / "heute", failures));
  EXPECT_TRUE(failures.empty());
  for (std::size_t r = 0; r < 2; ++r) {
    const std::string name = "plaene/heute/BEST" + std::string(1, static_cast<char>('A' + r));
    const std::string image = folder.ReadFile(name + ".KV2");
    ASSERT_EQ(image.size(), core::kDayStateBytes) << name;
    core::DayState loaded{};
    ASSERT_TRUE(core::DecodeDayState(
        {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()}, loaded));
    EXPECT_EQ(image, evaltest::ImageText(result.references[r].best.plan.day)) << name;
  }
}

// A whole day file that is there is kept and named; a torn one, and what a killed run left
// beside it, are replaced and removed.
TEST(PlanFiles, AFileThatIsThereIsKeptAndNamedATornOneReplaced) {
  kvtest::TempDir folder;
  const std::string mine = evaltest::ImageText(evaltest::EndedDay({0.5, 0.5}));
  folder.WriteFile("BESTA.KV2", mine);
  folder.WriteFile("BESTB.KV2", mine.substr(0, 100));
  folder.WriteFile(".kv-save-Ab12Cd", "left by a killed run");
  std::vector<std::string> failures;
  EXPECT_FALSE(evaluation::WritePlanFiles(TwoPlans(), folder.Path(), failures));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0],
            (folder.Path() / "BESTA.KV2").string() + " gibt es schon: nicht überschrieben");
  EXPECT_EQ(folder.ReadFile("BESTA.KV2"), mine);
  EXPECT_EQ(folder.ReadFile("BESTB.KV2"),
            evaltest::ImageText(TwoPlans().references[1].best.plan.day));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".kv-save-Ab12Cd"));

  folder.WriteFile("DATEI", "");
  failures.clear();
  EXPECT_FALSE(evaluation::WritePlanFiles(TwoPlans(), folder.Path() / "DATEI", failures));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].starts_with((folder.Path() / "DATEI").string() + " nicht angelegt"))
      << failures[0];
}

}  // namespace
