// The class's results as a CSV file for spreadsheets, one row per file.
#pragma once

#include <string>

#include "evaluation/class_evaluation.h"

namespace evaluation {

enum class CsvFormat {
  kGerman,   // ";" between fields, decimal comma, with a UTF-8 byte order mark
  kEnglish,  // "," between fields, decimal point
};

// A heading row, then the ranked files in the order of the ranking (each with the note of its
// best plan, where the plan or its bound is weaker than it could be), the files not begun and
// the refused files with their reasons; after an empty line the hourly sheet: a heading row, then
// for each ranked file and hour its values beside the best plan's. Lines end in CR LF. Texts
// that a spreadsheet would take for a formula begin with an apostrophe.
std::string CsvReport(const ClassEvaluation& evaluation, CsvFormat format);

}  // namespace evaluation
