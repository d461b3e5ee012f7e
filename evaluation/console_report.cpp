/*
 * Builds the German terminal report by turning an evaluated class into strings, without printing
 * anything or changing the evaluation. ConsoleReport puts the ranking table first, then the blocks
 * on the references, notes, days not begun and refused files, and on request a debrief per ranked
 * day. The block builders return an empty string when they have nothing to say, and ConsoleReport
 * relies on that to leave out their headings and blank lines. The small text functions after the
 * unnamed namespace format single values; several of them also fill cells of the wide table and of
 * the CSV report.
 */
#include "evaluation/console_report.h"

#include <cmath>

#include "evaluation/number_format.h"
#include "evaluation/shown_text.h"
#include "evaluation/text_table.h"

namespace evaluation {
namespace {

const std::string kNone = "–";

// The nine fields must stay in the order of the `narrow` columns in RankingTable, because cells
// and headings are matched by position alone. The hour here is the one the day is judged up to,
// whereas WideRow shows the hour it was saved in; for an incomplete day Notes names both.
TableRow NarrowRow(const ClassEvaluation& evaluation, const EvaluatedDay& day) {
  const DayFigures& figures = day.review.figures;
  return {std::to_string(day.rank) + ".",
          evaluation.FileOf(day).name,
          GroupName(day.group),
          std::to_string(day.review.judgedHour),
          GermanNumber(figures.cost),
          GermanNumber(figures.surplus),
          GermanNumber(figures.shortfall),
          GermanNumber(figures.Score()),
          DistanceText(day)};
}

// Sixteen fields in the order of the `all` columns in RankingTable. A field added here needs its
// column there at the same place. The optimum and the merit-order score come from the day's
// reference, so they repeat for days that share one.
TableRow WideRow(const ClassEvaluation& evaluation, const EvaluatedDay& day) {
  const DayReview& review = day.review;
  const DayFigures& figures = review.figures;
  return {std::to_string(day.rank) + ".",
          evaluation.FileOf(day).name,
          GroupName(day.group),
          std::to_string(review.savedHour),
          StateText(review),
          GermanNumber(figures.cost),
          GermanNumber(figures.surplus),
          GermanNumber(figures.shortfall),
          GermanNumber(figures.Score()),
          DistanceText(day),
          GermanNumber(evaluation.ReferenceOf(day).Optimum()),
          GermanNumber(evaluation.ReferenceOf(day).meritOrder.figures.Score()),
          GermanNumber(figures.demand),
          GapText(review.largestShortfall),
          GapText(review.largestSurplus),
          BreakdownsText(review.breakdowns)};
}

// The flag `wide` is used twice, once for the row builder and once for the column list, and both
// choices must agree or the cells end up under the wrong headings. The rows keep the order of
// `ranking`; nothing is sorted here. The narrow table alone is given the console width as its
// limit.
std::string RankingTable(const ClassEvaluation& evaluation, bool wide) {
  const std::vector<TableColumn> narrow = {
      {"Rang", Align::kRight},    {"Datei", Align::kLeft, true}, {"Tag", Align::kLeft},
      {"Std.", Align::kRight},    {"Kosten", Align::kRight},     {"Überd.", Align::kRight},
      {"Unterd.", Align::kRight}, {"Summe", Align::kRight},      {"Abstand", Align::kRight},
  };
  const std::vector<TableColumn> all = {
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
    rows.push_back(wide ? WideRow(evaluation, day) : NarrowRow(evaluation, day));
  }
  return wide ? LayOutTable(all, rows) : LayOutTable(narrow, rows, kConsoleWidth);
}

// Callers append one result straight after another without adding a line end, so the wrapped text
// has to bring its own.
std::string Line(const std::string& text) {
  return WrappedText(text, kConsoleWidth, "    ");
}

// The three tests are independent, so one day can give up to three notes, for example an
// incomplete day whose stored results also differ. Notes follow the ranking's order, and a day
// with nothing to remark adds nothing.
std::string Notes(const ClassEvaluation& evaluation) {
  std::string notes;
  for (const EvaluatedDay& day : evaluation.ranking) {
    const std::string& name = evaluation.FileOf(day).name;
    const DayReview& review = day.review;
    if (!review.complete) {
      notes +=
          Line(name + ": unvollständig, gespeichert in Stunde " + std::to_string(review.savedHour) +
               "; bewertet bis Stunde " + std::to_string(review.judgedHour));
    }
    if (day.asGoodAsBest) {
      notes += Line(name + ": " + kAsGoodAsBest + " (Summe " +
                    GermanNumber(review.figures.Score()) + ")");
    }
    // `storedDiffering` holds the figures from the file when they differ from the recomputed ones,
    // and it may be dereferenced only after this test. The table shows the recomputed figures, so
    // this note is where the stored ones appear.
    if (review.storedDiffering) {
      const DayFigures& stored = *review.storedDiffering;
      notes += Line(name + ": die gespeicherten Ergebnisse weichen ab (gespeichert Kosten " +
                    GermanNumber(stored.cost) + ", Überdeckung " + GermanNumber(stored.surplus) +
                    ", Unterdeckung " + GermanNumber(stored.shortfall) + ", Abnahme " +
                    GermanNumber(stored.demand) + ")");
    }
  }
  return notes;
}

// One line per reference: its plan's name, its days, the optimum and the merit-order plan.
std::string References(const ClassEvaluation& evaluation) {
  std::string text;
  for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
    const DayReference& reference = evaluation.references[r];
    text += Line(PlanName(r) + ", " + ReferenceDaysText(evaluation, r));
    text += Line("  " + OptimumText(reference) + "; " + MeritOrderText(reference));
    if (!reference.best.note.empty()) text += Line("  Hinweis: " + reference.best.note);
  }
  // The heading is added last, once it is known that there are lines for it to stand over.
  return text.empty() ? text : "Vergleichspläne (Abstand in Prozent des Optimums):\n" + text;
}

// `notBegun` holds indexes into `files`, not ranked days, so the name is read from the file
// directly and FileOf is not used.
std::string NotBegun(const ClassEvaluation& evaluation) {
  std::string text;
  for (std::size_t file : evaluation.notBegun) {
    text += Line("  " + evaluation.files[file].name);
  }
  return text.empty()
             ? text
             : std::string("Nicht bewertet, ") + kNotBegun + " (gespeichert in Stunde 0):\n" + text;
}

// Refused files have no list of their own; they are found by going through all files. The path is
// shown instead of the bare name, and it passes through ShownText first.
std::string Refusals(const ClassEvaluation& evaluation) {
  std::string text;
  for (const DayFile& file : evaluation.files) {
    if (!file.Accepted()) text += Line("  " + ShownText(file.path.string()) + ": " + file.refusal);
  }
  return text.empty() ? text : "Nicht ausgewertet:\n" + text;
}

}  // namespace

std::string StateText(const DayReview& review) {
  return review.complete ? "vollständig" : "unvollständig";
}

// A day that counts as good as the best plan shows a distance of zero, whatever small difference
// `distance` holds. The CSV report writes the unchanged number instead, so the two outputs can
// differ for such a day.
std::string DistanceText(const EvaluatedDay& day) {
  return GermanPercent(day.asGoodAsBest ? 0 : day.distance);
}

// A negative hour marks that there was no such gap; the megawatts are then not looked at.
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
  // The limit is tested on the value before rounding: 0.096 gets two decimals and becomes 0.10,
  // while 0.1 itself gets one.
  const int decimals = percent < 0.1 ? 2 : 1;
  const double scale = decimals == 2 ? 100 : 10;
  // Scaling, rounding up and scaling back gives 0.3 for 0.234: 2.34 becomes 3, then 0.3. The small
  // amount taken off first absorbs floating-point error: 0.07 * 100 comes out slightly above 7 and
  // would otherwise be shown as 0.08.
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

// Collects the names by going through the whole ranking, so they appear in order of rank. The
// group is taken from the last matching day, which is right for the whole line as long as days
// sharing a reference also share a group. `reference` must be a valid index into `references`.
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

// The order of the arguments matters: the pupil's day comes first and the best plan's second, and
// this decides which side is `pupil` and which is `best` in the result. Both are compared up to
// the hour the pupil's day is judged at.
Debrief DebriefOf(const ClassEvaluation& evaluation, const EvaluatedDay& day) {
  return MakeDebrief(evaluation.FileOf(day).day, evaluation.ReferenceOf(day).best.plan.day,
                     day.review.judgedHour);
}

std::string DebriefText(const ClassEvaluation& evaluation, const EvaluatedDay& day) {
  const Debrief debrief = DebriefOf(evaluation, day);
  std::string text =
      Line(evaluation.FileOf(day).name + " gegen " + PlanName(day.reference) + " (Tag " +
           GroupName(day.group) + ", Stunde 0 bis " + std::to_string(day.review.judgedHour) + "):");
  // The difference is pupil minus best, so a positive number means the pupil's plan had more:
  // costs of 1300 against 1200 give 100. In the row "Summe" a positive number is therefore a worse
  // result.
  const auto row = [](const std::string& label, double pupil, double best) -> TableRow {
    return {label, GermanNumber(pupil), GermanNumber(best), GermanNumber(pupil - best)};
  };
  text += LayOutTable({{"", Align::kLeft},
                       {"Schüler", Align::kRight},
                       {"bester Plan", Align::kRight},
                       {"Unterschied", Align::kRight}},
                      {row("Kosten", debrief.pupil.cost, debrief.best.cost),
                       row("Überdeckung", debrief.pupil.surplus, debrief.best.surplus),
                       row("Unterdeckung", debrief.pupil.shortfall, debrief.best.shortfall),
                       row("Summe", debrief.pupil.Score(), debrief.best.Score())});
  std::vector<TableRow> plants;
  for (const DebriefPlant& plant : debrief.plants) {
    plants.push_back({plant.code, GermanNumber(plant.pupilEnergy), GermanNumber(plant.bestEnergy),
                      GermanNumber(plant.pupilCost), GermanNumber(plant.bestCost)});
  }
  text += "\n" + LayOutTable({{"Kraftwerk", Align::kLeft},
                              {"Energie MWh", Align::kRight},
                              {"bester Plan", Align::kRight},
                              {"Kosten", Align::kRight},
                              {"bester Plan", Align::kRight}},
                             plants);
  // The two "Summe" columns are the scores of the single hour, cost and both penalties together,
  // and the last column is the hour's excess as the debrief gives it.
  std::vector<TableRow> hours;
  for (const DebriefHour& hour : debrief.hours) {
    hours.push_back({std::to_string(hour.hour), GermanNumber(hour.pupil.figures.demand),
                     GermanNumber(hour.pupil.output), GermanNumber(hour.best.output),
                     GermanNumber(hour.pupil.figures.Score()),
                     GermanNumber(hour.best.figures.Score()), GermanNumber(hour.Excess())});
  }
  text += "\n" + LayOutTable({{"Std.", Align::kRight},
                              {"Abnahme", Align::kRight},
                              {"Leistung", Align::kRight},
                              {"bester Plan", Align::kRight},
                              {"Summe", Align::kRight},
                              {"bester Plan", Align::kRight},
                              {"Unterschied", Align::kRight}},
                             hours);
  if (!debrief.sentences.empty()) {
    text += "\nWo es am meisten kostete:\n";
    for (const std::string& sentence : debrief.sentences) {
      text += "- " + WrappedText(sentence, kConsoleWidth, "  ");
    }
  }
  return text;
}

std::string ConsoleReport(const ClassEvaluation& evaluation, const ConsoleOptions& options) {
  std::string report;
  if (!evaluation.ranking.empty()) report += RankingTable(evaluation, options.wide);
  // The order in this list is the order of the blocks in the report.
  for (const std::string& part :
       {References(evaluation), Notes(evaluation), NotBegun(evaluation), Refusals(evaluation)}) {
    // The blank line goes before a block, and only if something precedes it. If no day was ranked
    // and one file was refused, the report starts directly with "Nicht ausgewertet:".
    if (!part.empty()) report += (report.empty() ? "" : "\n") + part;
  }
  if (options.details) {
    for (const EvaluatedDay& day : evaluation.ranking) {
      // No test for an empty report is needed here: a ranked day means the table has already been
      // written.
      report += "\n" + DebriefText(evaluation, day);
    }
  }
  return report;
}

}  // namespace evaluation
