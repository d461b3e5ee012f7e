// The class's results as plain text for the terminal, in German.
#pragma once

#include <string>

#include "evaluation/class_evaluation.h"
#include "evaluation/debrief.h"

namespace evaluation {

struct ConsoleOptions {
  bool wide = false;     // every column, however wide the table gets; else it fits 80 columns
  bool details = false;  // after the table, each day's debrief
};

inline constexpr std::size_t kConsoleWidth = 80;

// The ranking table, one line per ranked file, then the plans compared with, the notes
// (incomplete days, days as good as the best plan, stored results that differ), the days not
// begun and the refused files with their reasons; with `details`, each day's debrief.
std::string ConsoleReport(const ClassEvaluation& evaluation, const ConsoleOptions& options = {});

// A day's debrief as text of at most 80 columns: the figures beside the best plan's, the plants,
// the hours, the sentences.
std::string DebriefText(const ClassEvaluation& evaluation, const EvaluatedDay& day);

// The debrief of a ranked day against its reference's best plan.
Debrief DebriefOf(const ClassEvaluation& evaluation, const EvaluatedDay& day);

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

// "+3,2 %", or "0,0 %" for a day at or beyond the best plan.
std::string DistanceText(const EvaluatedDay& day);

// The standing of a ranked day: "vollständig", or "unvollständig".
std::string StateText(const DayReview& review);

}  // namespace evaluation
