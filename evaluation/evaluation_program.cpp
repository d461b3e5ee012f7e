/*
 * Takes the program from its arguments to its exit code. The command line, the PDF support and the
 * places of the output are checked before the days are evaluated, so a wrong option costs no
 * computing time. The resulting ClassEvaluation then feeds the console table, the CSV, the PDF and
 * the plan files in turn. A report that fails is noted in one flag and the next is still tried, so
 * the exit code sums up the whole run.
 */
#include "evaluation/evaluation_program.h"

#include <cstring>
#include <span>

#include "evaluation/class_evaluation.h"
#include "evaluation/command_line.h"
#include "evaluation/console_report.h"
#include "evaluation/csv_report.h"
#include "evaluation/day_files.h"
#include "evaluation/output_files.h"
#include "evaluation/pdf_report.h"
#include "evaluation/plan_files.h"
#include "evaluation/shown_text.h"

namespace evaluation {
namespace {

// The span points into the string's own storage and owns nothing. A temporary string as argument
// is fine inside a single call, as for the CSV report below: it lives until the whole expression
// has ended.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// False, with a message, when the report could not be written. "-" is standard output.
bool WriteReport(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                 std::ostream& out, std::ostream& err) {
  if (file == kStandardOutput) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushed before the stream is tested, since a full disk or a closed pipe may only show when
    // the buffer is written out.
    out.flush();
    if (out) return true;
    err << "evaluation: Standardausgabe nicht geschrieben\n";
    return false;
  }
  const int error = ReplaceFile(file, bytes);
  if (error == 0) return true;
  err << "evaluation: " << ShownText(file.string())
      << " nicht geschrieben: " << std::strerror(error) << '\n';
  return false;
}

// Empty when the reports and plans may go where the options say; else what is wrong.
std::string CheckOutputs(const EvaluationOptions& options, const std::vector<DayFile>& files) {
  const std::pair<const char*, const std::optional<std::filesystem::path>*> reports[] = {
      {"--csv", &options.csvFile}, {"--pdf", &options.pdfFile}};
  for (const auto& [option, file] : reports) {
    if (!*file) continue;
    const std::string why = CheckReportFile(**file, files);
    if (!why.empty()) return std::string(option) + "=" + ShownText((*file)->string()) + ": " + why;
  }
  // Compared as text after normalising, so "./k.csv" and "k.csv" count as one file. Two reports
  // that both name "-" are caught here too, which leaves standard output to one of them.
  if (options.csvFile && options.pdfFile &&
      options.csvFile->lexically_normal() == options.pdfFile->lexically_normal()) {
    return "--csv und --pdf nennen dieselbe Datei";
  }
  if (options.planFolder) {
    const std::string why = CheckPlanFolder(*options.planFolder, options.inputs);
    if (!why.empty()) return "--plan=" + ShownText(options.planFolder->string()) + ": " + why;
  }
  return "";
}

// An option that was not given compares unequal to the name, so no test for a value is needed
// first.
bool ToStandardOutput(const EvaluationOptions& options) {
  return options.csvFile == kStandardOutput || options.pdfFile == kStandardOutput;
}

// Each message returns to the line's start and erases it before writing, so the progress stays on
// one line. The functions hold `err` by reference and must not outlive it.
Progress ProgressLine(std::ostream& err, bool show) {
  if (!show) return {};
  return {[&err](std::size_t number, std::size_t count, const std::string& name) {
            err << "\r\x1b[KTag " << number << " von " << count << ": " << name << std::flush;
          },
          [&err](std::size_t done, std::size_t count, int percent) {
            err << "\r\x1b[Kbeste Pläne: " << done << " von " << count << " fertig (" << percent
                << " %)" << std::flush;
          }};
}

}  // namespace

int RunEvaluation(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress) {
  std::string error;
  const std::optional<EvaluationOptions> options = ParseCommandLine(args, error);
  if (!options) {
    err << "evaluation: " << error << "\nevaluation --help: Optionen / options\n";
    return kWrongCommandLine;
  }
  if (options->help) {
    out << kUsage;
    return kAllRead;
  }
  if (options->version) {
    out << kVersion;
    return kAllRead;
  }

  if (options->pdfFile && !PdfReportAvailable()) {
    err << "evaluation: --pdf geht nicht: dieses Programm wurde ohne cairo gebaut\n";
    return kWrongCommandLine;
  }

  std::vector<std::string> notes;
  std::vector<DayFile> files = ListDayFiles(options->inputs, notes);
  // Needs the listed files to tell whether a report would land on one of them, so it runs after
  // the listing and before `files` is moved away.
  if (const std::string wrong = CheckOutputs(*options, files); !wrong.empty()) {
    err << "evaluation: " << wrong << '\n';
    return kWrongCommandLine;
  }
  for (const std::string& note : notes) err << "evaluation: " << note << '\n';
  const ClassEvaluation evaluation =
      EvaluateClass(std::move(files), ProgressLine(err, showProgress),
                    options->threads > 0 ? options->threads : UsableProcessors());
  // Erases the last progress line, or the table would begin behind it on a terminal.
  if (showProgress) err << "\r\x1b[K" << std::flush;

  // A report on standard output has it to itself.
  if (!ToStandardOutput(*options)) {
    out << ConsoleReport(evaluation, {options->wide, options->details});
  }
  bool written = true;
  if (options->csvFile) {
    // `&=` evaluates its right side even after a failure, so each report is tried; `&&` would skip
    // the later ones.
    written &=
        WriteReport(*options->csvFile, Bytes(CsvReport(evaluation, options->csvFormat)), out, err);
  }
  if (options->pdfFile) {
    const std::vector<std::uint8_t> pdf = PdfReport(evaluation);
    // No bytes at all mean that the PDF could not be made; an existing file is then left alone.
    if (pdf.empty()) {
      err << "evaluation: " << ShownText(options->pdfFile->string()) << " nicht geschrieben\n";
      written = false;
    } else {
      written &= WriteReport(*options->pdfFile, pdf, out, err);
    }
  }
  if (options->planFolder) {
    std::vector<std::string> failures;
    written &= WritePlanFiles(evaluation, *options->planFolder, failures);
    for (const std::string& failure : failures) err << "evaluation: " << failure << '\n';
  }
  if (evaluation.ranking.empty() && evaluation.notBegun.empty()) {
    err << "evaluation: keine Tagesdatei ausgewertet\n";
    return kSomeRefused;
  }
  // One refused file among 25 gives kSomeRefused even though the reports on the other 24 were
  // written.
  return evaluation.RefusedCount() == 0 && written ? kAllRead : kSomeRefused;
}

}  // namespace evaluation
