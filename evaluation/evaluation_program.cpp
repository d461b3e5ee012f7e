#include "evaluation/evaluation_program.h"

#include <cstring>
#include <span>

#include "evaluation/class_evaluation.h"
#include "evaluation/command_line.h"
#include "evaluation/console_report.h"
#include "evaluation/csv_report.h"
#include "evaluation/day_files.h"
#include "evaluation/pdf_report.h"
#include "evaluation/plan_files.h"
#include "platform/host_files.h"

namespace evaluation {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// False, with a message, when the report could not be written.
bool WriteReport(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                 std::ostream& err) {
  const int error = platform::WriteHostFile(file, bytes, platform::HostWriteMode::kReplace);
  if (error == 0) return true;
  err << "evaluation: " << file.string() << " nicht geschrieben: " << std::strerror(error) << '\n';
  return false;
}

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
  for (const std::string& note : notes) err << "evaluation: " << note << '\n';
  const ClassEvaluation evaluation =
      EvaluateClass(std::move(files), ProgressLine(err, showProgress),
                    options->threads > 0 ? options->threads : UsableProcessors());
  if (showProgress) err << "\r\x1b[K" << std::flush;

  out << ConsoleReport(evaluation);
  bool written = true;
  if (options->csvFile) {
    written &=
        WriteReport(*options->csvFile, Bytes(CsvReport(evaluation, options->csvFormat)), err);
  }
  if (options->pdfFile) {
    const std::vector<std::uint8_t> pdf = PdfReport(evaluation);
    if (pdf.empty()) {
      err << "evaluation: " << options->pdfFile->string() << " nicht geschrieben\n";
      written = false;
    } else {
      written &= WriteReport(*options->pdfFile, pdf, err);
    }
  }
  if (options->planFolder) {
    std::vector<std::string> failures;
    written &= WritePlanFiles(evaluation, *options->planFolder, failures);
    for (const std::string& failure : failures) err << "evaluation: " << failure << '\n';
  }
  if (evaluation.ranking.empty()) {
    err << "evaluation: keine Tagesdatei ausgewertet\n";
    return kSomeRefused;
  }
  return evaluation.RefusedCount() == 0 && written ? kAllRead : kSomeRefused;
}

}  // namespace evaluation
