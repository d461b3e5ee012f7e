#include "evaluation/csv_report.h"

#include <vector>

#include "evaluation/console_report.h"
#include "evaluation/number_format.h"

namespace evaluation {
namespace {

const std::vector<std::string> kHeadings = {
    "Rang",
    "Datei",
    "Tag",
    "Stunde",
    "Stand",
    "Kosten",
    "Überdeckung",
    "Unterdeckung",
    "Summe",
    "Abstand zum Optimum %",
    "Optimum",
    "untere Schranke",
    "Merit-Order",
    "Vergleichsplan",
    "Abnahme",
    "Stunde größte Unterdeckung",
    "größte Unterdeckung MW",
    "Stunde größte Überdeckung",
    "größte Überdeckung MW",
    "Störfälle",
    "gespeicherte Ergebnisse weichen ab",
    "Fehler",
};

class CsvWriter {
 public:
  explicit CsvWriter(CsvFormat format) : format_(format) {
    if (format == CsvFormat::kGerman) text_ = "\xEF\xBB\xBF";
  }

  void Row(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text_ += Separator();
      text_ += Quoted(fields[i]);
    }
    text_ += "\r\n";
  }
  std::string Number(double value, int decimals) const {
    return PlainNumber(value, decimals,
                       format_ == CsvFormat::kGerman ? DecimalMark::kComma : DecimalMark::kPoint);
  }
  std::string Text() const { return text_; }

 private:
  char Separator() const { return format_ == CsvFormat::kGerman ? ';' : ','; }
  // A field with the separator, a quote or a line end is quoted, its quotes doubled.
  std::string Quoted(const std::string& field) const {
    if (field.find_first_of(std::string{Separator(), '"', '\r', '\n'}) == std::string::npos) {
      return field;
    }
    std::string quoted = "\"";
    for (char c : field) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    return quoted + "\"";
  }

  CsvFormat format_;
  std::string text_;
};

std::string GapHour(const HourGap& gap) {
  return gap.hour < 0 ? "" : std::to_string(gap.hour);
}

std::vector<std::string> DayRow(const CsvWriter& csv, const ClassEvaluation& evaluation,
                                const EvaluatedDay& day, std::size_t rank) {
  const DayReview& review = day.review;
  const DayFigures& figures = review.figures;
  const DayReference& reference = evaluation.ReferenceOf(day);
  return {std::to_string(rank),
          evaluation.FileOf(day).name,
          GroupName(day.group),
          std::to_string(review.savedHour),
          review.complete ? "vollständig" : "unvollständig",
          csv.Number(figures.cost, 1),
          csv.Number(figures.surplus, 1),
          csv.Number(figures.shortfall, 1),
          csv.Number(figures.Score(), 1),
          csv.Number(day.distance, 2),
          csv.Number(reference.Optimum(), 1),
          reference.best.optimised ? csv.Number(reference.best.lowerBound, 1) : "",
          csv.Number(reference.meritOrder.figures.Score(), 1),
          PlanName(day.reference),
          csv.Number(figures.demand, 1),
          GapHour(review.largestShortfall),
          csv.Number(review.largestShortfall.megawatts, 1),
          GapHour(review.largestSurplus),
          csv.Number(review.largestSurplus.megawatts, 1),
          review.breakdowns.empty() ? "" : BreakdownsText(review.breakdowns),
          review.storedDiffering ? "ja" : "nein",
          ""};
}

}  // namespace

std::string CsvReport(const ClassEvaluation& evaluation, CsvFormat format) {
  CsvWriter csv(format);
  csv.Row(kHeadings);
  std::size_t rank = 0;
  for (const EvaluatedDay& day : evaluation.ranking) csv.Row(DayRow(csv, evaluation, day, ++rank));
  for (const DayFile& file : evaluation.files) {
    if (file.Accepted()) continue;
    std::vector<std::string> row(kHeadings.size());
    row[1] = file.path.string();
    row.back() = file.refusal;
    csv.Row(row);
  }
  return csv.Text();
}

}  // namespace evaluation
