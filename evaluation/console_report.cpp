#include "evaluation/console_report.h"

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

std::string ConsoleReport(const ClassEvaluation& evaluation) {
  std::string report;
  if (!evaluation.ranking.empty()) report += RankingTable(evaluation);
  const std::string notes = Notes(evaluation);
  if (!notes.empty()) report += "\n" + notes;
  const std::string refusals = Refusals(evaluation);
  if (!refusals.empty()) report += "\n" + refusals;
  return report;
}

}  // namespace evaluation
