// The command line of the evaluation program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/csv_report.h"

namespace evaluation {

struct EvaluationOptions {
  std::vector<std::filesystem::path> inputs;  // day files and folders
  std::optional<std::filesystem::path> csvFile;
  CsvFormat csvFormat = CsvFormat::kGerman;
  std::optional<std::filesystem::path> pdfFile;
  std::optional<std::filesystem::path> planFolder;
  unsigned threads = 0;  // 0: one for each processor the program may run on
  bool wide = false;     // the table with every column
  bool details = false;  // each day's debrief after the table
  bool help = false;
  bool version = false;
};

// The options, or none with `error` saying what is wrong (in German). "--" ends the options.
std::optional<EvaluationOptions> ParseCommandLine(const std::vector<std::string>& args,
                                                  std::string& error);

// The usage, in German and in English.
extern const char* const kUsage;
extern const char* const kVersion;

}  // namespace evaluation
