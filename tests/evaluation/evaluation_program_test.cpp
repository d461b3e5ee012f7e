// The program's command line, exit codes and outputs, run in the test process.
#include "evaluation/evaluation_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "evaluation/pdf_report.h"
#include "tests/evaluation/evaluation_test_days.h"
#include "tests/temp_dir.h"

namespace {

// Each construction is one complete run of the program: the arguments go in, and the exit code and
// both output streams can be read afterwards.
struct ProgramRun {
  explicit ProgramRun(const std::vector<std::string>& args)
      : exitCode(evaluation::RunEvaluation(args, out, err, false)) {}
  // Members are initialised in the order of their declaration, and the initialiser of exitCode
  // already writes to out and err. Both streams must therefore stay declared before exitCode.
  std::ostringstream out;
  std::ostringstream err;
  int exitCode;
};

// Characters, not bytes, of a UTF-8 line.
std::size_t Width(const std::string& line) {
  std::size_t width = 0;
  // In UTF-8 the bytes after a character's first have the form 10xxxxxx, which the mask 0xC0 turns
  // into 0x80. "ä" is C3 A4: C3 counts, A4 does not, so the width is 1.
  for (const char c : line) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

TEST(EvaluationProgram, HelpAndVersionInBothLanguagesWithExitCode0) {
  const std::string version = std::string("evaluation ") + KV_PROJECT_VERSION + "\n";
  const ProgramRun help({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  const std::string text = help.out.str();
  EXPECT_TRUE(text.starts_with(version + "\nAufruf / usage: evaluation ")) << text;
  // "Exit-Code 0" is the German wording and "Exit code 0" the English one; finding both shows that
  // the help text carries both languages.
  for (const char* option : {"--csv=FILE", "--csv-format=de|en", "--pdf=FILE", "--plan=DIR",
                             "--threads=N", "--help", "--version", "Exit-Code 0", "Exit code 0"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  std::istringstream lines(text);
  // The limit is counted in characters, since an umlaut takes two bytes but one column.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(Width(line), 79u) << line;
  EXPECT_TRUE(help.err.str().empty());
  const ProgramRun versionRun({"--version"});
  EXPECT_EQ(versionRun.exitCode, 0);
  EXPECT_EQ(versionRun.out.str(), version);
}

TEST(EvaluationProgram, AWrongCommandLineEndsWithExitCode2AndAMessage) {
  // Each message is searched for as a part of the error output. Every case but the first also
  // names an input, x, so that the option is what gets refused and not the missing input. A value
  // has to follow "=", so a bare --pdf counts as unknown.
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
  // The CSV file may lie beside the day files, as here; it is the folder for --plan that must not
  // be theirs.
  const ProgramRun good({folder.Path().string(), "--csv=" + (folder.Path() / "k.csv").string()});
  EXPECT_EQ(good.exitCode, 0) << good.err.str();
  EXPECT_NE(good.out.str().find("ANNA.KV2"), std::string::npos);
  // The report starts with the UTF-8 byte order mark, by which spreadsheets recognise the
  // encoding. The escape \xBF ends before the R only because R is no hexadecimal digit; a heading
  // starting with A to F or a digit would need a split literal.
  EXPECT_TRUE(folder.ReadFile("k.csv").starts_with("\xEF\xBB\xBFRang;Datei"));

  // The text has 9 characters, hence the "9 statt 7111 Bytes" expected below.
  folder.WriteFile("KURZ.KV2", "too short");
  const ProgramRun refused({folder.Path().string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.str().find("KURZ.KV2: keine Tagesdatei: 9 statt 7111 Bytes"),
            std::string::npos);
  // One refused file changes the exit code but does not keep the other days out of the table.
  EXPECT_NE(refused.out.str().find("ANNA.KV2"), std::string::npos);
}

TEST(EvaluationProgram, NothingToEvaluateAndAReportNotWrittenAreFailures) {
  kvtest::TempDir folder;
  const ProgramRun empty({folder.Path().string()});
  // The command line is valid, so this is a failure of the run, 1, and not a wrong call, 2.
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.str().find("keine Tagesdatei ausgewertet"), std::string::npos);

  folder.WriteFile("ANNA.KV2", evaltest::ImageText(evaltest::EndedDay({0.4, 0.6})));
  // A folder that takes no file: the report is not written, after the evaluation.
  const ProgramRun unwritable({folder.Path().string(), "--csv=/proc/k.csv"});
  // The folder /proc exists, so the target gets past the checks made before reading, which would
  // end with 2. Creating the file then fails, even for root.
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.str().find("/proc/k.csv nicht geschrieben"), std::string::npos)
      << unwritable.err.str();
}

// A report or the plans never land on a day file, a device, a folder or through a link, nor
// among the day files: refused before anything is read, the files left as they were.
TEST(EvaluationProgram, OutputsGoNowhereTheyWouldDoHarm) {
  kvtest::TempDir folder;
  const std::filesystem::path days = folder.Path() / "klasse";
  std::filesystem::create_directory(days);
  const std::string anna = evaltest::ImageText(evaltest::EndedDay({0.4, 0.6}));
  folder.WriteFile("klasse/ANNA.KV2", anna);
  // A hard link gives the day file a second name outside its folder, so neither the name nor the
  // path of anna.csv shows that it is a day file.
  ASSERT_EQ(::link((days / "ANNA.KV2").c_str(), (folder.Path() / "anna.csv").c_str()), 0);
  std::filesystem::create_symlink(days / "ANNA.KV2", folder.Path() / "link.csv");
  const std::string in = folder.Path().string();
  // In the last cases the same target is spelled twice: /k and /./k are one file, and "-" is
  // standard output for both reports.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--csv=" + (days / "ANNA.KV2").string()}, "ANNA.KV2: der Name einer Tagesdatei"},
      {{"--csv=" + in + "/anna.csv"}, "anna.csv: ist eine der Tagesdateien"},
      {{"--pdf=" + in + "/link.csv"}, "link.csv: ist ein Verweis (symbolischer Link)"},
      {{"--csv=/dev/null"}, "--csv=/dev/null: keine reguläre Datei"},
      {{"--pdf=" + in}, ": ist ein Ordner"},
      {{"--csv=" + in + "/fehlt/k.csv"}, "fehlt nicht gefunden"},
      {{"--csv=" + in + "/k", "--pdf=" + in + "/./k"}, "--csv und --pdf nennen dieselbe Datei"},
      {{"--csv=-", "--pdf=-"}, "--csv und --pdf nennen dieselbe Datei"},
      {{"--plan=" + days.string()}, "ist der Ordner der Tagesdateien"},
  };
  for (const auto& c : cases) {
    // A build without the PDF report refuses --pdf first.
    const bool asksForPdf = std::ranges::any_of(
        c.args, [](const std::string& arg) { return arg.starts_with("--pdf"); });
    if (asksForPdf && !evaluation::PdfReportAvailable()) continue;
    // The input is valid in each case, so the refusal can only come from the output that the case
    // adds.
    std::vector<std::string> args = {days.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run(args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.str().find(c.message), std::string::npos) << run.err.str();
    EXPECT_TRUE(run.out.str().empty()) << c.message;
  }
  // Compared after all the refused runs, among them those that reached the file through the hard
  // link and the symbolic link.
  EXPECT_EQ(folder.ReadFile("klasse/ANNA.KV2"), anna);
  EXPECT_EQ(std::filesystem::directory_iterator(days)->path().filename(), "ANNA.KV2");
  // The plans of a single day file may go into its folder's neighbour, not into the folder.
  const ProgramRun beside({(days / "ANNA.KV2").string(), "--plan=" + days.string()});
  EXPECT_EQ(beside.exitCode, 2);
}

// An existing report is replaced whole and keeps its mode; "-" writes the report to standard
// output instead of the table.
TEST(EvaluationProgram, AReportKeepsItsModeAndDashIsStandardOutput) {
  kvtest::TempDir folder;
  folder.WriteFile("ANNA.KV2", evaltest::ImageText(evaltest::EndedDay({0.4, 0.6})));
  folder.WriteFile("k.csv", "old");
  const std::filesystem::path csv = folder.Path() / "k.csv";
  ASSERT_EQ(::chmod(csv.c_str(), 0600), 0);
  const ProgramRun run({(folder.Path() / "ANNA.KV2").string(), "--csv=" + csv.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err.str();
  EXPECT_TRUE(folder.ReadFile("k.csv").starts_with("\xEF\xBB\xBFRang;Datei"));
  // The word struct is needed, because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(::stat(csv.c_str(), &info), 0);
  // st_mode also holds the file type; the mask 0777 leaves the permission bits alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Once the report has been written, no file with the prefix .kv-save- may stay behind in its
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".kv-save-")) << entry.path();
  }

  const ProgramRun piped({(folder.Path() / "ANNA.KV2").string(), "--csv=-"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err.str();
  EXPECT_TRUE(piped.out.str().starts_with("\xEF\xBB\xBFRang;Datei")) << piped.out.str();
  // This word would come from the table, which must not be mixed into a CSV that another program
  // reads from the pipe.
  EXPECT_EQ(piped.out.str().find("Vergleichspläne"), std::string::npos);
}

// A day saved at hour 0 is listed as not begun, not ranked, and is no failure.
TEST(EvaluationProgram, ADaySavedAtHourZeroIsNotBegunAndNotRanked) {
  kvtest::TempDir folder;
  // Setting the hour back to 0 also clears the slots from hour 1 on and the day's totals; only the
  // values of hour 0 remain.
  folder.WriteFile("NULL.KV2", evaltest::ImageText(
                                   evaltest::SavedDuringHour(evaltest::EndedDay({0.4, 0.6}), 0)));
  const ProgramRun run({folder.Path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err.str();
  // The whole output is compared: with no ranked day there is no table heading either. Unlike an
  // empty folder, which ends with 1, a folder holding just this day ends with 0.
  EXPECT_EQ(run.out.str(),
            "Nicht bewertet, nicht begonnen (gespeichert in Stunde 0):\n  NULL.KV2\n");
}

}  // namespace
