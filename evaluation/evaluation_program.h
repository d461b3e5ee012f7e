// The evaluation program: reads the day files of a class and writes its reports.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace evaluation {

inline constexpr int kAllRead = 0;
inline constexpr int kSomeRefused = 1;  // also: nothing to evaluate, a report not written
inline constexpr int kWrongCommandLine = 2;

// Runs the program on the arguments (without the program name): the table goes to `out`,
// errors and, when `showProgress`, a progress line to `err`. The result is the exit code.
int RunEvaluation(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress);

}  // namespace evaluation
