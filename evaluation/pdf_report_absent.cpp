// The report of a build without cairo: the program refuses --pdf before it reads a file.
#include "evaluation/pdf_report.h"

namespace evaluation {

bool PdfReportAvailable() {
  return false;
}

std::vector<std::uint8_t> PdfReport(const ClassEvaluation&) {
  return {};
}

}  // namespace evaluation
