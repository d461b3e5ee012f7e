// The class's results as plain text for the terminal, in German.
#pragma once

#include <string>

#include "evaluation/class_evaluation.h"

namespace evaluation {

// The ranking table, one line per evaluated file, then the notes (incomplete days, stored
// results that differ) and the refused files with their reasons.
std::string ConsoleReport(const ClassEvaluation& evaluation);

// "13 Uhr: 120 MW", or "–" when no hour had such a gap.
std::string GapText(const HourGap& gap);

// "K1 13 Uhr, KE 20 Uhr", or "–".
std::string BreakdownsText(const std::vector<PlantBreakdown>& breakdowns);

}  // namespace evaluation
