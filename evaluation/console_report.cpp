#include "evaluation/console_report.h"

#include <cmath>

#include "evaluation/number_format.h"
#include "evaluation/text_table.h"

namespace evaluation {
namespace {

const std::string kNone = "–";

std::string StateText(const DayReview& review) {
  return review.complete ? "vollständig" : "unvollständig";
}

TableRow RankingRow(const ClassEvaluation& evaluation, const EvaluatedDay& day, std::size_t rank) {
  const DayReview& review = day.review;
  const DayFigures& figures = review.figures;
  return {std::to_string(rank) + ".",
          evaluation.FileOf(day).name,
          GroupName(day.group),
          std::to_string(review.savedHour),
          StateText(review),
          GermanNumber(figures.cost),
          GermanNumber(figures.surplus),
          GermanNumber(figures.shortfall),
          GermanNumber(figures.Score()),
          GermanPercent(day.distance),
          GermanNumber(evaluation.ReferenceOf(day).Optimum()),
          GermanNumber(evaluation.ReferenceOf(day).meritOrder.figures.Score()),
          GermanNumber(figures.demand),
          GapText(review.largestShortfall),
          GapText(review.largestSurplus),
          BreakdownsText(review.breakdowns)};
}

std::string RankingTable(const ClassEvaluation& evaluation) {
  const std::vector<TableColumn> columns = {
      {"Rang", Align::kRight},
      {"Datei", Align::kLeft},
      {"Tag", Align::kLeft},
      {"Stunde", Align::kRight},
      {"Stand", Align::kLeft},
      {"Kosten", Align::kRight},
      {"Überdeckung", Align::kRight},
      {"Unterdeckung", Align::kRight},
      {"Summe", Align::kRight},
      {"Abstand", Align::kRight},
      {"Optimum", Align::kRight},
      {"Merit-Order", Align::kRight},
      {"Abnahme", Align::kRight},
      {"größte Unterdeckung", Align::kLeft},
      {"größte Überdeckung", Align::kLeft},
      {"Störfälle", Align::kLeft},
  };
  std::vector<TableRow> rows;
  for (const EvaluatedDay& day : evaluation.ranking) {
    rows.push_back(RankingRow(evaluation, day, rows.size() + 1));
  }
  return LayOutTable(columns, rows);
}

std::string Notes(const ClassEvaluation& evaluation) {
  std::string notes;
  for (const EvaluatedDay& day : evaluation.ranking) {
    const std::string& name = evaluation.FileOf(day).name;
    if (!day.review.complete) {
      notes += name + ": unvollständig, gespeichert in Stunde " +
               std::to_string(day.review.savedHour) + "; bewertet bis Stunde " +
               std::to_string(day.review.savedHour) + "\n";
    }
    if (day.review.storedDiffering) {
      const DayFigures& stored = *day.review.storedDiffering;
      notes += name + ": die gespeicherten Ergebnisse weichen ab (gespeichert Kosten " +
               GermanNumber(stored.cost) + ", Überdeckung " + GermanNumber(stored.surplus) +
               ", Unterdeckung " + GermanNumber(stored.shortfall) + ", Abnahme " +
               GermanNumber(stored.demand) + ")\n";
    }
  }
  return notes;
}

// One line per reference: its plan's name, its days, the optimum and the merit-order plan.
std::string References(const ClassEvaluation& evaluation) {
  std::string text;
  for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
    const DayReference& reference = evaluation.references[r];
    text += PlanName(r) + ", " + ReferenceDaysText(evaluation, r) + "\n  " +
            OptimumText(reference) + "; " + MeritOrderText(reference) + "\n";
    if (!reference.best.note.empty()) text += "  Hinweis: " + reference.best.note + "\n";
  }
  return text.empty() ? text : "Vergleichspläne (Abstand in Prozent des Optimums):\n" + text;
}

std::string Refusals(const ClassEvaluation& evaluation) {
  std::string text;
  for (const DayFile& file : evaluation.files) {
    if (!file.Accepted()) text += "  " + file.path.string() + ": " + file.refusal + "\n";
  }
  return text.empty() ? text : "Nicht ausgewertet:\n" + text;
}

}  // namespace

std::string GapText(const HourGap& gap) {
  if (gap.hour < 0) return kNone;
  return std::to_string(gap.hour) + " Uhr: " + GermanNumber(gap.megawatts) + " MW";
}

std::string BreakdownsText(const std::vector<PlantBreakdown>& breakdowns) {
  std::string text;
  for (const PlantBreakdown& breakdown : breakdowns) {
    if (!text.empty()) text += ", ";
    text += breakdown.plant + " " + std::to_string(breakdown.hour) + " Uhr";
  }
  return text.empty() ? kNone : text;
}

// The gap rounded up, so that "höchstens" holds: two decimals below 0.1 %.
std::string BoundGapText(double percent) {
  const int decimals = percent < 0.1 ? 2 : 1;
  const double scale = decimals == 2 ? 100 : 10;
  return GermanNumber(std::ceil(percent * scale - 1e-9) / scale, decimals);
}

std::string OptimumText(const DayReference& reference) {
  if (!reference.best.optimised) {
    return "kein Optimierer in diesem Programm: verglichen mit dem Merit-Order-Plan, " +
           GermanNumber(reference.Optimum());
  }
  const double gap = OptimalityGapPercent(reference);
  return "Optimum: " + GermanNumber(reference.Optimum()) +
         (gap <= 0 ? " (bestmöglicher Wert)"
                   : " (höchstens " + BoundGapText(gap) + " % über dem bestmöglichen Wert)");
}

std::string MeritOrderText(const DayReference& reference) {
  const double score = reference.meritOrder.figures.Score();
  return "Merit-Order-Plan: " + GermanNumber(score) + " (" +
         GermanPercent(DistancePercent(score, reference.Optimum())) + ")";
}

std::string ReferenceDaysText(const ClassEvaluation& evaluation, std::size_t reference) {
  std::string names;
  int group = 0;
  for (const EvaluatedDay& day : evaluation.ranking) {
    if (day.reference != reference) continue;
    if (!names.empty()) names += ", ";
    names += evaluation.FileOf(day).name;
    group = day.group;
  }
  return "Tag " + GroupName(group) + " bis Stunde " +
         std::to_string(evaluation.references[reference].conditions.lastHour) + ": " + names;
}

std::string ConsoleReport(const ClassEvaluation& evaluation) {
  std::string report;
  if (!evaluation.ranking.empty()) report += RankingTable(evaluation);
  const std::string references = References(evaluation);
  if (!references.empty()) report += "\n" + references;
  const std::string notes = Notes(evaluation);
  if (!notes.empty()) report += "\n" + notes;
  const std::string refusals = Refusals(evaluation);
  if (!refusals.empty()) report += "\n" + refusals;
  return report;
}

}  // namespace evaluation
