// The class's results as a CSV file for spreadsheets, one row per file.
#pragma once

#include <string>

#include "evaluation/class_evaluation.h"

namespace evaluation {

enum class CsvFormat {
  kGerman,   // ";" between fields, decimal comma, with a UTF-8 byte order mark
  kEnglish,  // "," between fields, decimal point
};

// A heading row, then the evaluated files in the order of the ranking and the refused files
// with their reasons. Lines end in CR LF.
std::string CsvReport(const ClassEvaluation& evaluation, CsvFormat format);

}  // namespace evaluation
