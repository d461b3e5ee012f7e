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

// "Optimum: 1 234 567 (höchstens 0,3 % über dem bestmöglichen Wert)"; in a build without the
// solver the merit-order plan's score, as the plan compared with.
std::string OptimumText(const DayReference& reference);

// "Merit-Order-Plan: 1 300 000 (+5,3 %)", its distance to the optimum.
std::string MeritOrderText(const DayReference& reference);

// "Tag A bis Stunde 24: ANNA.KV2, BEN.KV2", the days measured against the reference.
std::string ReferenceDaysText(const ClassEvaluation& evaluation, std::size_t reference);

}  // namespace evaluation
