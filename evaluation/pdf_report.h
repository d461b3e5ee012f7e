// The class report as a printable A4 PDF: the ranking, then one page per evaluated day.
#pragma once

#include <cstdint>
#include <vector>

#include "evaluation/class_evaluation.h"

namespace evaluation {

// False when this build has no cairo to draw the report with.
bool PdfReportAvailable();

// The bytes of the PDF file; empty when it could not be made.
std::vector<std::uint8_t> PdfReport(const ClassEvaluation& evaluation);

}  // namespace evaluation
