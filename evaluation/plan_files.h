// The best plans as day files that the simulator loads, so that a student can open the demand
// chart and the plant chart of the best plan for the day.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "evaluation/class_evaluation.h"

namespace evaluation {

// Writes each reference's best plan as PlanName(r) + ".KV2" into the folder, which is made
// when it is missing, each file whole (see CreateDayFile). A day file that is there already is
// left as it is and named in `failures`, as is every file that could not be written; a torn one
// that a killed run left is replaced. True when all were written.
bool WritePlanFiles(const ClassEvaluation& evaluation, const std::filesystem::path& folder,
                    std::vector<std::string>& failures);

}  // namespace evaluation
