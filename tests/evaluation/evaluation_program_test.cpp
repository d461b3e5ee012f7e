// The program's command line, exit codes and outputs, run in the test process.
#include "evaluation/evaluation_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

struct ProgramRun {
  explicit ProgramRun(const std::vector<std::string>& args)
      : exitCode(evaluation::RunEvaluation(args, out, err, false)) {}
  std::ostringstream out;
  std::ostringstream err;
  int exitCode;
};

// Characters, not bytes, of a UTF-8 line.
std::size_t Width(const std::string& line) {
  std::size_t width = 0;
  for (const char c : line) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

TEST(EvaluationProgram, HelpAndVersionInBothLanguagesWithExitCode0) {
  const std::string version = std::string("evaluation ") + KV_PROJECT_VERSION + "\n";
  const ProgramRun help({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  const std::string text = help.out.str();
  EXPECT_TRUE(text.starts_with(version + "\nAufruf / usage: evaluation ")) << text;
  for (const char* option : {"--csv=FILE", "--csv-format=de|en", "--pdf=FILE", "--plan=DIR",
                             "--threads=N", "--help", "--version", "Exit-Code 0", "Exit code 0"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(Width(line), 79u) << line;
  EXPECT_TRUE(help.err.str().empty());
  const ProgramRun versionRun({"--version"});
  EXPECT_EQ(versionRun.exitCode, 0);
  EXPECT_EQ(versionRun.out.str(), version);
}

TEST(EvaluationProgram, AWrongCommandLineEndsWithExitCode2AndAMessage) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "keine Tagesdatei und kein Ordner angegeben"},
      {{"--frobnicate", "x"}, "unbekannte Option --frobnicate"},
      {{"--csv-format=fr", "x"}, "--csv-format kennt de und en"},
      {{"--csv=", "x"}, "--csv= braucht einen Wert"},
      {{"--pdf", "x"}, "unbekannte Option --pdf"},
      {{"--threads=0", "x"}, "--threads braucht eine Zahl von 1 bis 1024, nicht \"0\""},
      {{"--threads=4x", "x"}, "--threads braucht eine Zahl von 1 bis 1024, nicht \"4x\""},
      {{"--threads=-2", "x"}, "--threads braucht eine Zahl von 1 bis 1024"},
      {{"--threads=", "x"}, "--threads braucht eine Zahl von 1 bis 1024"},
  };
  for (const auto& c : cases) {
    const ProgramRun run(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.str().find(c.message), std::string::npos) << run.err.str();
    EXPECT_NE(run.err.str().find("evaluation --help"), std::string::npos);
    EXPECT_TRUE(run.out.str().empty());
  }
}

TEST(EvaluationProgram, ExitCode0WhenEveryFileWasReadAnd1WhenOneWasRefused) {
  kvtest::TempDir folder;
  folder.WriteFile("ANNA.KV2", evaltest::ImageText(evaltest::EndedDay({0.4, 0.6})));
  const ProgramRun good({folder.Path().string(), "--csv=" + (folder.Path() / "k.csv").string()});
  EXPECT_EQ(good.exitCode, 0) << good.err.str();
  EXPECT_NE(good.out.str().find("ANNA.KV2"), std::string::npos);
  EXPECT_TRUE(folder.ReadFile("k.csv").starts_with("\xEF\xBB\xBFRang;Datei"));

  folder.WriteFile("KURZ.KV2", "too short");
  const ProgramRun refused({folder.Path().string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.str().find("KURZ.KV2: keine Tagesdatei: 9 statt 7111 Bytes"),
            std::string::npos);
  EXPECT_NE(refused.out.str().find("ANNA.KV2"), std::string::npos);
}

TEST(EvaluationProgram, NothingToEvaluateAndAReportNotWrittenAreFailures) {
  kvtest::TempDir folder;
  const ProgramRun empty({folder.Path().string()});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.str().find("keine Tagesdatei ausgewertet"), std::string::npos);

  folder.WriteFile("ANNA.KV2", evaltest::ImageText(evaltest::EndedDay({0.4, 0.6})));
  const ProgramRun unwritable(
      {folder.Path().string(), "--csv=" + (folder.Path() / "nowhere" / "k.csv").string()});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.str().find("k.csv nicht geschrieben"), std::string::npos);
}

}  // namespace
