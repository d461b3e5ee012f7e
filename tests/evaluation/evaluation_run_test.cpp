// Whole runs of the built programs: a class's day files made by headless simulator runs with a
// fixed seed and key scripts, then evaluated with the table, the CSV and the PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "tests/evaluation/program_run.h"
#include "tests/temp_dir.h"

namespace {

std::string Hours(int count) {
  std::string keys;
  for (int h = 0; h < count; ++h) keys += "w ";
  return keys;
}

// Plays a day in the simulator with the seed and saves it on drive C:, the folder.
void PlayDay(const std::filesystem::path& folder, int seed, const std::string& keys) {
  const evaltest::ProgramRun run = evaltest::RunBuiltProgram(
      "simulator",
      {"--frontend=headless", "--seed=" + std::to_string(seed), "--drive-c=" + folder.string()},
      folder, keys);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line of the table or the CSV that names the file.
std::string LineOf(const std::string& text, const std::string& name) {
  for (const std::string& line : Lines(text)) {
    if (line.find(name) != std::string::npos) return line;
  }
  return "";
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
  return fields;
}

// Columns of the German CSV file.
constexpr std::size_t kScore = 8;
constexpr std::size_t kDistance = 9;
constexpr std::size_t kOptimum = 10;
constexpr std::size_t kBound = 11;
constexpr std::size_t kMeritOrder = 13;
constexpr std::size_t kPlan = 14;
constexpr std::size_t kStoredDiffering = 21;

double Number(const std::string& field) {
  std::string plain = field;
  std::replace(plain.begin(), plain.end(), ',', '.');
  return std::stod(plain);
}

// The class's folder, made once, and one evaluation of it with every report: the best plans
// take seconds each, so the tests read what this run left.
class EvaluationRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new kvtest::TempDir();
    reports_ = new kvtest::TempDir();
    const std::filesystem::path days = folder_->Path() / "klasse";
    std::filesystem::create_directory(days);
    // ANNA and BEN play the day of seed 5, ANNA with the gas turbines at 300 MW from hour 0;
    // HALB saves the same day at hour 7 and quits; OTTO plays the day of seed 9.
    PlayDay(days, 5, "f m <Right> v 300 <Enter> " + Hours(25) + "<Enter> ANNA <Enter>");
    PlayDay(days, 5, "f m " + Hours(25) + "<Enter> BEN <Enter>");
    PlayDay(days, 5, "f m " + Hours(7) + "s <Enter> HALB <Enter>");
    PlayDay(days, 9, "f m " + Hours(25) + "<Enter> OTTO <Enter>");
    PlayDay(days, 9, "f m s <Enter> NULL <Enter>");
    const std::string ben = folder_->ReadFile("klasse/BEN.KV2");
    folder_->WriteFile("klasse/KURZ.KV2", ben.substr(0, 3120));
    std::string badHour = ben;
    badHour[6958] = 37;
    folder_->WriteFile("klasse/STUNDE.kv2", badHour);
    folder_->WriteFile("klasse/NOTIZ.TXT", "not a day file");
    // A FIFO that nobody writes to and a second link to a day: neither holds the run up.
    ::mkfifo((days / "ROHR.KV2").c_str(), 0600);
    ::link((days / "OTTO.KV2").c_str(), (days / "ZWEIT.KV2").c_str());
    // Two threads: ctest runs other tests beside this one.
    run_ = new evaltest::ProgramRun(evaltest::RunBuiltProgram(
        "evaluation",
        {days.string(), "--csv=" + Report("k.csv").string(), "--pdf=" + Report("k.pdf").string(),
         "--plan=" + Report("plaene").string(), "--threads=2"},
        reports_->Path()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete reports_;
    delete folder_;
    run_ = nullptr;
    reports_ = nullptr;
    folder_ = nullptr;
  }

  static std::filesystem::path Days() { return folder_->Path() / "klasse"; }
  static std::filesystem::path Report(const std::string& name) { return reports_->Path() / name; }
  static std::string Csv() { return reports_->ReadFile("k.csv"); }

  static kvtest::TempDir* folder_;
  static kvtest::TempDir* reports_;
  static evaltest::ProgramRun* run_;
};

kvtest::TempDir* EvaluationRun::folder_ = nullptr;
kvtest::TempDir* EvaluationRun::reports_ = nullptr;
evaltest::ProgramRun* EvaluationRun::run_ = nullptr;

TEST_F(EvaluationRun, TheTableRanksTheReadDaysAndListsTheRefusedOnes) {
  EXPECT_EQ(run_->exitCode, 1);
  EXPECT_TRUE(run_->err.empty()) << run_->err;
  const std::string& table = run_->out;
  const std::vector<std::string> lines = Lines(table);
  ASSERT_GE(lines.size(), 6u) << table;
  EXPECT_TRUE(lines[0].starts_with("Rang  Datei")) << lines[0];
  EXPECT_NE(lines[0].find("Summe  Abstand"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("----")) << lines[1];
  for (const std::string& line : lines) EXPECT_LE(evaltest::Utf8Width(line), 80u) << line;
  // The complete days first, the day saved at hour 7 after them.
  EXPECT_EQ(lines[5].find("HALB.KV2"), 6u) << lines[5];
  EXPECT_NE(table.find("HALB.KV2: unvollständig, gespeichert in Stunde 7; bewertet bis Stunde 7"),
            std::string::npos);
  EXPECT_NE(table.find("Nicht bewertet, nicht begonnen (gespeichert in Stunde 0):\n  NULL.KV2\n"),
            std::string::npos)
      << table;
  EXPECT_NE(LineOf(table, "ROHR.KV2").find("keine reguläre Datei: eine Pipe (FIFO)"),
            std::string::npos);
  EXPECT_NE(LineOf(table, "ZWEIT.KV2").find("dieselbe Datei wie OTTO.KV2"), std::string::npos);
  EXPECT_NE(LineOf(table, "ANNA.KV2").find(" A "), std::string::npos);
  EXPECT_NE(LineOf(table, "BEN.KV2").find(" A "), std::string::npos);
  EXPECT_NE(LineOf(table, "HALB.KV2").find(" A "), std::string::npos);
  EXPECT_NE(LineOf(table, "OTTO.KV2").find(" B "), std::string::npos);
  EXPECT_NE(LineOf(table, "KURZ.KV2").find("keine Tagesdatei: 3120 statt 7111 Bytes"),
            std::string::npos);
  EXPECT_NE(LineOf(table, "STUNDE.kv2").find("Stunde 37 ungültig"), std::string::npos);
  EXPECT_EQ(table.find("NOTIZ"), std::string::npos);
  // Each plan with its days, its optimum and the merit-order plan.
  const std::regex optimum(
      "  Optimum: [0-9 ]+ \\((höchstens [0-9,]+ % über dem bestmöglichen Wert|bestmöglicher "
      "Wert)\\); Merit-Order-Plan: [0-9 ]+ \\(\\+?[0-9,]+ %\\)");
  std::size_t plans = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with("BEST")) continue;
    ++plans;
    // The line goes on, indented, where it is wider than 80 columns.
    std::string line = lines[i + 1];
    if (i + 2 < lines.size() && lines[i + 2].starts_with("    ")) line += lines[i + 2].substr(3);
    EXPECT_TRUE(std::regex_match(line, optimum)) << line;
  }
  EXPECT_GE(plans, 3u) << table;
  EXPECT_NE(table.find(", Tag A bis Stunde 7: HALB.KV2\n"), std::string::npos) << table;
}

TEST_F(EvaluationRun, TheCsvHasOneRowPerFileInBothFormats) {
  const std::vector<std::string> de = Lines(Csv());
  // The headings, four days, one not begun, four refused files; then the hourly sheet: its
  // headings and 25 hours of each complete day, 8 of the day saved at hour 7.
  ASSERT_EQ(de.size(), 10u + 2 + 3 * 25 + 8);
  const std::regex germanRow("^1;[A-Z]+\\.KV2;[AB];24;vollständig;\\d+,\\d;\\d+,\\d;.*\r$");
  EXPECT_TRUE(std::regex_match(de[1], germanRow)) << de[1];
  EXPECT_NE(LineOf(Csv(), "HALB.KV2").find(";7;unvollständig;"), std::string::npos);
  EXPECT_NE(LineOf(Csv(), "NULL.KV2").find(";0;nicht begonnen;"), std::string::npos);
  EXPECT_EQ(de[10], "\r");
  EXPECT_TRUE(de[11].starts_with("Datei;Stunde;Abnahme;Leistung;Leistung bester Plan;")) << de[11];
  EXPECT_EQ(std::count_if(de.begin() + 12, de.end(),
                          [](const std::string& row) { return row.starts_with("HALB.KV2;"); }),
            8);
  // The English format of a file of seed 9 and a refused one.
  kvtest::TempDir out;
  const std::string english = (out.Path() / "en.csv").string();
  EXPECT_EQ(
      evaltest::RunBuiltProgram("evaluation",
                                {"--csv=" + english, "--csv-format=en",
                                 (Days() / "OTTO.KV2").string(), (Days() / "KURZ.KV2").string()},
                                out.Path())
          .exitCode,
      1);
  const std::vector<std::string> en = Lines(out.ReadFile("en.csv"));
  ASSERT_EQ(en.size(), 3u + 2 + 25);
  const std::regex englishRow("^1,OTTO\\.KV2,A,24,vollständig,\\d+\\.\\d,\\d+\\.\\d,.*\r$");
  EXPECT_TRUE(std::regex_match(en[1], englishRow)) << en[1];
  EXPECT_NE(en[2].find(",keine Tagesdatei: 3120 statt 7111"), std::string::npos) << en[2];
}

TEST_F(EvaluationRun, TheClassReportHasTheRankingThenTwoPagesPerReadDay) {
  const std::vector<std::string> pages = evaltest::PdfPageTexts(Report("k.pdf"), reports_->Path());
  ASSERT_EQ(pages.size(), 9u);  // the ranking, four days of a page of charts and a debrief
  EXPECT_NE(pages[0].find("9 Dateien, 4 ausgewertet, 4 abgewiesen; 2 verschiedene Tage."),
            std::string::npos)
      << pages[0];
  EXPECT_NE(pages[0].find("KURZ.KV2: keine Tagesdatei: 3120 statt 7111 Bytes"), std::string::npos);
  EXPECT_NE(pages[0].find("STUNDE.kv2: Stunde 37 ungültig"), std::string::npos);
  EXPECT_NE(LineOf(pages[0], "4. HALB.KV2").find("unvollst."), std::string::npos) << pages[0];
  for (const char* name : {"ANNA.KV2", "BEN.KV2", "OTTO.KV2"}) {
    EXPECT_EQ(std::count_if(pages.begin() + 1, pages.end(),
                            [&](const std::string& page) { return page.starts_with(name); }),
              2)
        << name;
  }
  EXPECT_TRUE(pages[7].starts_with("HALB.KV2")) << pages[7];
  EXPECT_NE(pages[7].find("unvollständig: bewertet bis Stunde 7"), std::string::npos);
  // The debrief: the plain sentences of the costliest hours, the plants, the hours.
  for (std::size_t p = 2; p < pages.size(); p += 2) {
    EXPECT_NE(pages[p].find("Nachbesprechung: Tag "), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Wo es am meisten kostete"), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Energie MWh"), std::string::npos) << pages[p];
  }
  EXPECT_NE(pages[2].find("• Um "), std::string::npos) << pages[2];
  for (std::size_t p = 1; p < pages.size(); p += 2) {
    EXPECT_NE(pages[p].find("Abstand zum besten Plan (BEST"), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Merit-Order-Plan: "), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Leistung im besten Plan"), std::string::npos) << pages[p];
  }
}

TEST_F(EvaluationRun, EachDayIsMeasuredAgainstTheBestPlanForItsConditions) {
  const std::string text = Csv();
  ASSERT_EQ(Lines(text)[0].find("Summe;Abstand zum Optimum %;Optimum;untere Schranke;"
                                "Hinweis zum besten Plan;Merit-Order;Vergleichsplan;"),
            Lines(text)[0].find("Summe;"));
  for (const char* name : {"ANNA.KV2", "BEN.KV2", "HALB.KV2", "OTTO.KV2"}) {
    const std::vector<std::string> row = Fields(LineOf(text, name));
    ASSERT_GT(row.size(), kPlan) << name;
    const double score = Number(row[kScore]);
    const double optimum = Number(row[kOptimum]);
    // Never beaten by a played day nor by the merit-order plan, and never below the bound.
    EXPECT_LE(optimum, score + 0.05) << name;
    EXPECT_LE(optimum, Number(row[kMeritOrder]) + 0.05) << name;
    EXPECT_LE(Number(row[kBound]), optimum + 0.05) << name;
    EXPECT_NEAR(Number(row[kDistance]), (score - optimum) / optimum * 100, 0.006) << name;
    EXPECT_TRUE(row[kPlan].starts_with("BEST")) << name;
  }
  // The day saved at hour 7 is judged over its own hours, the day of seed 9 is another day.
  EXPECT_NE(Fields(LineOf(text, "HALB.KV2"))[kPlan], Fields(LineOf(text, "ANNA.KV2"))[kPlan]);
  EXPECT_NE(Fields(LineOf(text, "OTTO.KV2"))[kPlan], Fields(LineOf(text, "ANNA.KV2"))[kPlan]);
}

TEST_F(EvaluationRun, TheBestPlanLoadsInTheSimulatorAndReplaysToItsScore) {
  const std::vector<std::string> anna = Fields(LineOf(Csv(), "ANNA.KV2"));
  ASSERT_GT(anna.size(), kPlan);
  const std::string plan = anna[kPlan];
  const std::filesystem::path plans = Report("plaene");
  ASSERT_EQ(std::filesystem::file_size(plans / (plan + ".KV2")), 7111u);
  // Loaded at hour 24, the last pass runs again and the day is saved once more.
  kvtest::TempDir out;
  const evaltest::ProgramRun simulator = evaltest::RunBuiltProgram(
      "simulator", {"--frontend=headless", "--seed=3", "--drive-c=" + plans.string()}, out.Path(),
      "f m l <Enter> " + plan + " <Enter> w <Enter> NEU <Enter>");
  ASSERT_EQ(simulator.exitCode, 0) << simulator.err;
  const std::string replayedCsv = (out.Path() / "neu.csv").string();
  const evaltest::ProgramRun replayed = evaltest::RunBuiltProgram(
      "evaluation", {"--csv=" + replayedCsv, (plans / "NEU.KV2").string()}, out.Path());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  const std::vector<std::string> neu = Fields(LineOf(out.ReadFile("neu.csv"), "NEU.KV2"));
  ASSERT_GT(neu.size(), kScore);
  EXPECT_EQ(neu[4], "vollständig");
  EXPECT_EQ(neu[kScore], anna[kOptimum]);
  EXPECT_EQ(neu[kStoredDiffering], "nein");  // the stored results agree with the hours
}

}  // namespace
