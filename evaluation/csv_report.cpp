/*
 * Writes the evaluated class as one CSV text holding two sheets, the file rows and, below an empty
 * line, the hourly rows. CsvReport creates a CsvWriter, which collects the text and handles
 * separators, quoting and number format, and hands it rows of finished strings. Each ranked day's
 * debrief is made once, used for its file row and kept for HourSheet, which finds it again by its
 * place in the ranking. Rows must therefore be written in the order in which they should appear.
 */
#include "evaluation/csv_report.h"

#include <vector>

#include "evaluation/console_report.h"
#include "evaluation/number_format.h"
#include "evaluation/shown_text.h"

namespace evaluation {
namespace {

// The order of these headings is a contract. DayRow returns its 25 fields in the same order, and
// CsvReport fills the rows for unranked files by position: 1, 3, 4 and the last. A column inserted
// or moved here means changing those places too.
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
    "Hinweis zum besten Plan",
    "Merit-Order",
    "Vergleichsplan",
    "Abnahme",
    "Stunde größte Unterdeckung",
    "größte Unterdeckung MW",
    "Stunde größte Überdeckung",
    "größte Überdeckung MW",
    "Störfälle",
    "gespeicherte Ergebnisse weichen ab",
    "Bewertung",
    "Wo es am meisten kostete",
    "Fehler",
};

// Row takes care of separators and quotes but not of formulas: text from files or reports has to
// go through Cell before it is passed in. Numbers are passed without Cell, so that a negative
// value keeps its leading minus and stays a number.
class CsvWriter {
 public:
  // The byte order mark has to be the very first bytes of the text, so it is set before a row can
  // be added. It lets a spreadsheet recognise the text as UTF-8, which the umlauts in the headings
  // need.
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
  // The decimal mark goes with the separator: a decimal comma is used with ";" between fields and
  // a point with ",". Neither kind of number then contains the separator or needs quotes.
  std::string Number(double value, int decimals) const {
    return PlainNumber(value, decimals,
                       format_ == CsvFormat::kGerman ? DecimalMark::kComma : DecimalMark::kPoint);
  }
  // A text from outside or of the reports: one that a spreadsheet would take for a formula
  // (=, +, -, @, or a tab or line end first) begins with an apostrophe, which makes it text.
  static std::string Cell(const std::string& text) {
    // The empty text is tested first because front() on an empty string is undefined.
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string::npos) {
      return text;
    }
    return "'" + text;
  }
  void EmptyRow() { text_ += "\r\n"; }
  std::string Text() const { return text_; }

 private:
  char Separator() const { return format_ == CsvFormat::kGerman ? ';' : ','; }
  // A field with the separator, a quote, a line end or a formula's apostrophe is quoted, its
  // quotes doubled.
  std::string Quoted(const std::string& field) const {
    // What needs quotes depends on the format: a;b is quoted in the German one and left alone in
    // the English one.
    if (field.find_first_of(std::string{Separator(), '"', '\r', '\n'}) == std::string::npos &&
        !field.starts_with('\'')) {
      return field;
    }
    // The field a"b;c becomes "a""b;c" in the German format: the inner quote is doubled and the
    // whole is enclosed, so a reader gets back the same text.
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

// Leaves the field empty when there was no gap, unlike GapText with its dash, so that the column
// holds numbers or nothing.
std::string GapHour(const HourGap& gap) {
  return gap.hour < 0 ? "" : std::to_string(gap.hour);
}

std::string Sentences(const Debrief& debrief) {
  std::string text;
  for (const std::string& sentence : debrief.sentences)
    text += (text.empty() ? "" : " ") + sentence;
  return text;
}

// Returns one field per entry of kHeadings, the last one empty because a ranked file has no error.
// The distance is written as computed, even for a day as good as the best plan; the "Bewertung"
// field carries that remark. The lower bound stays empty unless the reference's best plan was
// optimised. An empty list of breakdowns gives an empty field, not the dash of BreakdownsText.
std::vector<std::string> DayRow(const CsvWriter& csv, const ClassEvaluation& evaluation,
                                const EvaluatedDay& day, const Debrief& debrief) {
  const DayReview& review = day.review;
  const DayFigures& figures = review.figures;
  const DayReference& reference = evaluation.ReferenceOf(day);
  return {std::to_string(day.rank),
          CsvWriter::Cell(evaluation.FileOf(day).name),
          GroupName(day.group),
          std::to_string(review.savedHour),
          StateText(review),
          csv.Number(figures.cost, 1),
          csv.Number(figures.surplus, 1),
          csv.Number(figures.shortfall, 1),
          csv.Number(figures.Score(), 1),
          csv.Number(day.distance, 2),
          csv.Number(reference.Optimum(), 1),
          reference.best.optimised ? csv.Number(reference.best.lowerBound, 1) : "",
          CsvWriter::Cell(reference.best.note),
          csv.Number(reference.meritOrder.figures.Score(), 1),
          PlanName(day.reference),
          csv.Number(figures.demand, 1),
          GapHour(review.largestShortfall),
          csv.Number(review.largestShortfall.megawatts, 1),
          GapHour(review.largestSurplus),
          csv.Number(review.largestSurplus.megawatts, 1),
          review.breakdowns.empty() ? "" : CsvWriter::Cell(BreakdownsText(review.breakdowns)),
          review.storedDiffering ? "ja" : "nein",
          day.asGoodAsBest ? kAsGoodAsBest : "",
          CsvWriter::Cell(Sentences(debrief)),
          ""};
}

// The hourly sheet: per ranked day and hour the pupil's values beside the best plan's.
void HourSheet(CsvWriter& csv, const ClassEvaluation& evaluation,
               const std::vector<Debrief>& debriefs) {
  std::vector<std::string> headings = {"Datei",
                                       "Stunde",
                                       "Abnahme",
                                       "Leistung",
                                       "Leistung bester Plan",
                                       "Kosten",
                                       "Kosten bester Plan",
                                       "Überdeckung",
                                       "Überdeckung bester Plan",
                                       "Unterdeckung",
                                       "Unterdeckung bester Plan",
                                       "Summe",
                                       "Summe bester Plan",
                                       "Unterschied"};
  // The plant columns come from the first debrief, while each row below uses its own day's list.
  // The columns fit only if all debriefs name the same plants in the same order. `debriefs` must
  // not be empty, which CsvReport checks before the call.
  for (const DebriefPlant& plant : debriefs.front().plants) {
    headings.push_back(plant.code + " MW");
    headings.push_back(plant.code + " MW bester Plan");
  }
  csv.EmptyRow();
  csv.Row(headings);
  // The index `d` serves both lists, so `debriefs` needs one entry per ranked day in the same
  // order.
  for (std::size_t d = 0; d < evaluation.ranking.size(); ++d) {
    const EvaluatedDay& day = evaluation.ranking[d];
    const core::DayState& pupil = evaluation.FileOf(day).day;
    const core::DayState& best = evaluation.ReferenceOf(day).best.plan.day;
    for (const DebriefHour& hour : debriefs[d].hours) {
      const DayFigures& mine = hour.pupil.figures;
      const DayFigures& theirs = hour.best.figures;
      std::vector<std::string> row = {CsvWriter::Cell(evaluation.FileOf(day).name),
                                      std::to_string(hour.hour),
                                      csv.Number(mine.demand, 1),
                                      csv.Number(hour.pupil.output, 1),
                                      csv.Number(hour.best.output, 1),
                                      csv.Number(mine.cost, 1),
                                      csv.Number(theirs.cost, 1),
                                      csv.Number(mine.surplus, 1),
                                      csv.Number(theirs.surplus, 1),
                                      csv.Number(mine.shortfall, 1),
                                      csv.Number(theirs.shortfall, 1),
                                      csv.Number(mine.Score(), 1),
                                      csv.Number(theirs.Score(), 1),
                                      csv.Number(hour.Excess(), 1)};
      // The debrief gives no output per plant and hour, so it is read from the two day states,
      // with `plant.plant` as the index into the hour's outputs. Two fields are added per plant,
      // matching the pair of headings above.
      for (const DebriefPlant& plant : debriefs[d].plants) {
        row.push_back(csv.Number(pupil.output[hour.hour][plant.plant], 1));
        row.push_back(csv.Number(best.output[hour.hour][plant.plant], 1));
      }
      csv.Row(row);
    }
  }
}

}  // namespace

std::string CsvReport(const ClassEvaluation& evaluation, CsvFormat format) {
  CsvWriter csv(format);
  csv.Row(kHeadings);
  std::vector<Debrief> debriefs;
  for (const EvaluatedDay& day : evaluation.ranking) {
    debriefs.push_back(DebriefOf(evaluation, day));
    csv.Row(DayRow(csv, evaluation, day, debriefs.back()));
  }
  for (std::size_t file : evaluation.notBegun) {
    // The row starts with an empty string for each heading, so it has full width and the fields
    // not set below stay blank, the rank among them.
    std::vector<std::string> row(kHeadings.size());
    row[1] = CsvWriter::Cell(evaluation.files[file].name);
    row[3] = "0";
    row[4] = kNotBegun;
    csv.Row(row);
  }
  for (const DayFile& file : evaluation.files) {
    if (file.Accepted()) continue;
    std::vector<std::string> row(kHeadings.size());
    row[1] = CsvWriter::Cell(ShownText(file.path.string()));
    // The reason for the refusal goes into the last column, "Fehler", which is left empty in the
    // other rows.
    row.back() = CsvWriter::Cell(file.refusal);
    csv.Row(row);
  }
  // Without a ranked day there is no plant list to build the headings from, so the hourly sheet
  // and the empty line before it are left out.
  if (!debriefs.empty()) HourSheet(csv, evaluation, debriefs);
  return csv.Text();
}

}  // namespace evaluation
