/*
 * Lays out the evaluation of a class as an A4 PDF in memory. The ranking comes first, with the
 * comparison plans, the unjudged and the refused files below it; then each ranked day gets a page
 * of figures and charts and a page of debrief. All drawing goes through one cairo context, and its
 * current font is shared state: text is drawn and measured in whatever font was set last, so the
 * order of the Font calls matters. Positions are in points from the top left corner, and a text's
 * y is its baseline, which the methods move down row by row.
 */
#include "evaluation/pdf_report.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>

#include "evaluation/console_report.h"
#include "evaluation/number_format.h"
#include "evaluation/report_charts.h"
#include "evaluation/shown_text.h"

namespace evaluation {
namespace {

constexpr double kPageWidth = 595.28;  // A4 in points
constexpr double kPageHeight = 841.89;
// Leaves 595.28 - 2 * 42 = 511.28 points for text and charts; the last baseline allowed in the
// ranking and its sections is 841.89 - 42 = 799.89.
constexpr double kMargin = 42;
constexpr double kRowHeight = 11.5;
constexpr double kTableFont = 7;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// cairo calls this with each piece of the finished PDF; `closure` is the vector given when the
// surface was made. The pieces must be kept in the order they come.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The font stays set in the context until the next call, across page breaks too.
void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Text at x, or ending at x when right-aligned.
void Write(cairo_t* cr, double x, double y, const std::string& text, bool right = false) {
  cairo_text_extents_t extents;
  // The advance, not the width of the ink, is what a right-aligned text is moved back by, so
  // figures with the same last digit line up whatever they begin with.
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, right ? x - extents.x_advance : x, y);
  cairo_show_text(cr, text.c_str());
}

// The width is the room a column takes up, not a limit: a longer text is not cut and runs into its
// neighbour.
struct RankingColumn {
  const char* heading;
  double width;
  bool right;  // aligned to the right edge
};

constexpr double kColumnGap = 5;

// The first ten widths add up to 378 and their gaps to 50, so the last column starts at 42 + 428 =
// 470 and has about 83 points up to the right margin. It is left-aligned and nothing follows it,
// hence its width of 0.
const RankingColumn kRankingColumns[] = {
    {"Rang", 20, true},   {"Datei", 62, false},  {"Tag", 18, false},      {"Std.", 18, true},
    {"Stand", 42, false}, {"Kosten", 46, true},  {"Überd.", 40, true},    {"Unterd.", 46, true},
    {"Summe", 46, true},  {"Abstand", 40, true}, {"Störfälle", 0, false},
};

// The cells stand in the order of kRankingColumns, one for each column; a new column needs a
// change in both places.
std::vector<std::string> RankingCells(const ClassEvaluation& evaluation, const EvaluatedDay& day) {
  const DayFigures& figures = day.review.figures;
  return {std::to_string(day.rank) + ".",
          evaluation.FileOf(day).name,
          GroupName(day.group),
          std::to_string(day.review.savedHour),
          day.review.complete ? "vollst." : "unvollst.",
          GermanNumber(figures.cost),
          GermanNumber(figures.surplus),
          GermanNumber(figures.shortfall),
          GermanNumber(figures.Score()),
          DistanceText(day),
          BreakdownsText(day.review.breakdowns)};
}

// Serves the headings as well as the days. The cells index kRankingColumns directly, so there must
// not be more of them than columns. The first column ends at 42 + 20 = 62 and the second starts at
// 67.
void RankingRow(cairo_t* cr, double y, const std::vector<std::string>& cells) {
  double x = kMargin;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const RankingColumn& column = kRankingColumns[c];
    Write(cr, column.right ? x + column.width : x, y, cells[c], column.right);
    x += column.width + kColumnGap;
  }
}

// Good for one report: Write() hands the bytes over and gives up the context. The surface keeps
// the address of `bytes_`, so the object must stay where it was made.
class ReportWriter {
 public:
  explicit ReportWriter(const ClassEvaluation& evaluation) : evaluation_(evaluation) {
    surface_.reset(
        cairo_pdf_surface_create_for_stream(AppendBytes, &bytes_, kPageWidth, kPageHeight));
    cr_.reset(cairo_create(surface_.get()));
  }

  // Inside the class this name hides the free function Write, which is why the text calls spell
  // out evaluation::Write.
  std::vector<std::uint8_t> Write() {
    RankingPages();
    for (const EvaluatedDay& day : evaluation_.ranking) {
      DayPage(day);
      DebriefPage(day);
    }
    // The context lets go of the surface first. Finishing it then sends the rest of the PDF
    // through AppendBytes, so the bytes are complete, and a failed write is known, only after that
    // call.
    cr_.reset();
    cairo_surface_finish(surface_.get());
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return {};
    // A member is not moved on return by itself; without std::move the whole PDF would be copied.
    return std::move(bytes_);
  }

 private:
  // Leaves the regular 9 point font set, in which RankingPageTop writes its two lines of
  // explanation.
  void Heading(const std::string& title, const std::string& subtitle) {
    Font(cr_.get(), 15, true);
    evaluation::Write(cr_.get(), kMargin, kMargin + 10, title);
    Font(cr_.get(), 9);
    evaluation::Write(cr_.get(), kMargin, kMargin + 25, subtitle);
  }

  // Emits the page and goes on with an empty one. The ranking, the day page and the debrief each
  // end with this call, so the next one can start at the top.
  void NextPage() { cairo_show_page(cr_.get()); }

  // As many pages as the rows need; the refused files follow the ranking.
  void RankingPages() {
    const std::size_t refused = evaluation_.RefusedCount();
    const std::string subtitle = std::to_string(evaluation_.files.size()) + " Dateien, " +
                                 std::to_string(evaluation_.ranking.size()) + " ausgewertet, " +
                                 std::to_string(refused) + " abgewiesen; " +
                                 std::to_string(evaluation_.groups) +
                                 (evaluation_.groups == 1 ? " Tag." : " verschiedene Tage.");
    double y = RankingPageTop(subtitle);
    for (const EvaluatedDay& day : evaluation_.ranking) {
      // Tested before the row is drawn, so a new page with its headings is begun only when a row
      // is left for it. Rows start at 121.5, which gives 59 to a page: the 59th stands at 788.5,
      // the 60th would stand at 800 and is past 799.89.
      if (y > kPageHeight - kMargin) {
        NextPage();
        y = RankingPageTop(subtitle);
      }
      RankingRow(cr_.get(), y, RankingCells(evaluation_, day));
      y += kRowHeight;
    }
    std::vector<std::string> plans;
    // Each reference plan gives two lines, and a third when it has a note. The leading blanks
    // indent what belongs to the plan's name, and Wrapped keeps them.
    for (std::size_t r = 0; r < evaluation_.references.size(); ++r) {
      const DayReference& reference = evaluation_.references[r];
      plans.push_back(PlanName(r) + ", " + ReferenceDaysText(evaluation_, r));
      plans.push_back("    " + OptimumText(reference) + "; " + MeritOrderText(reference));
      if (!reference.best.note.empty()) plans.push_back("    Hinweis: " + reference.best.note);
    }
    Section(y, "Vergleichspläne", plans);
    std::vector<std::string> notBegun;
    for (std::size_t file : evaluation_.notBegun) notBegun.push_back(evaluation_.files[file].name);
    Section(y, std::string("Nicht bewertet, ") + kNotBegun + " (gespeichert in Stunde 0)",
            notBegun);
    std::vector<std::string> refusals;
    for (const DayFile& file : evaluation_.files) {
      if (!file.Accepted()) refusals.push_back(ShownText(file.path.string()) + ": " + file.refusal);
    }
    Section(y, "Nicht ausgewertet", refusals);
    NextPage();
  }

  // A heading and its lines below the ranking, going on on the next page where they must.
  void Section(double& y, const std::string& title, const std::vector<std::string>& lines) {
    // Without lines the heading is left out as well, and `y` does not move.
    if (lines.empty()) return;
    y += kRowHeight;
    // Asks for room for the heading and two more rows, so that a heading does not stand alone at
    // the foot of a page.
    if (y > kPageHeight - kMargin - 2 * kRowHeight) {
      NextPage();
      y = kMargin;
    }
    Font(cr_.get(), 9, true);
    evaluation::Write(cr_.get(), kMargin, y, title);
    // Must be set before Wrapped measures the lines; in the bold heading font they would break in
    // the wrong places.
    Font(cr_.get(), kTableFont);
    for (const std::string& text : lines) {
      for (const std::string& line : Wrapped(text, kPageWidth - 2 * kMargin)) {
        y += kRowHeight;
        if (y > kPageHeight - kMargin) {
          NextPage();
          y = kMargin;
        }
        evaluation::Write(cr_.get(), kMargin, y, line);
      }
    }
  }

  // The text in lines no wider than `width` in the current font, broken at blanks; the lines
  // after the first are indented.
  std::vector<std::string> Wrapped(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
      // Searching from start + 1 leaves the blank at the front of the word it precedes: "ab cd" is
      // taken as "ab" and " cd", and joining the words gives the text back unchanged.
      std::size_t end = text.find(' ', start + 1);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      cairo_text_extents_t extents;
      cairo_text_extents(cr_.get(), (line + word).c_str(), &extents);
      // A line that is empty or holds only its indentation is not broken, so a word wider than the
      // line is left whole and sticks out instead of leaving an empty line before it.
      if (!line.empty() && line.find_first_not_of(' ') != std::string::npos &&
          extents.x_advance > width) {
        lines.push_back(line);
        line = "    " + word.substr(word.find_first_not_of(' '));
      } else {
        line += word;
      }
      start = end;
    }
    // The last line is added without a test, so an empty text gives one empty line.
    lines.push_back(line);
    return lines;
  }

  // Returns the baseline of the first row: the headings stand at 42 + 66 = 108, and the rows begin
  // at 108 + 11.5 + 2 = 121.5. The regular table font is set on return, as the rows expect.
  double RankingPageTop(const std::string& subtitle) {
    Heading("KALVANOR – Auswertung der Klasse", subtitle);
    evaluation::Write(cr_.get(), kMargin, kMargin + 37,
                      "Summe = Kosten + Überdeckung + Unterdeckung: kleiner ist besser.");
    evaluation::Write(cr_.get(), kMargin, kMargin + 48,
                      "Abstand: wie weit die Summe über dem Optimum des eigenen Tages liegt, in "
                      "Prozent des Optimums.");
    Font(cr_.get(), kTableFont, true);
    std::vector<std::string> headings;
    for (const RankingColumn& column : kRankingColumns) headings.push_back(column.heading);
    const double y = kMargin + 66;
    RankingRow(cr_.get(), y, headings);
    cairo_set_line_width(cr_.get(), 0.5);
    cairo_move_to(cr_.get(), kMargin, y + 3);
    cairo_line_to(cr_.get(), kPageWidth - kMargin, y + 3);
    cairo_stroke(cr_.get());
    Font(cr_.get(), kTableFont);
    return y + kRowHeight + 2;
  }

  // The value ends at 42 + 190 = 232, well short of the second column of the day page, which
  // starts at 292.
  void FigureLine(double& y, const std::string& label, const std::string& value) {
    evaluation::Write(cr_.get(), kMargin, y, label);
    evaluation::Write(cr_.get(), kMargin + 190, y, value, true);
    y += kRowHeight;
  }

  void DayPage(const EvaluatedDay& day) {
    const DayFile& file = evaluation_.FileOf(day);
    const DayReview& review = day.review;
    const DayReference& reference = evaluation_.ReferenceOf(day);
    // The charts stop at the hour up to which the day was judged, so they show the same hours as
    // the figures above them.
    const int lastHour = review.judgedHour;
    std::string subtitle = "Tag " + GroupName(day.group) + ", gespeichert in Stunde " +
                           std::to_string(review.savedHour);
    subtitle += review.complete
                    ? ", vollständig"
                    : ", unvollständig: bewertet bis Stunde " + std::to_string(review.judgedHour);
    Heading(file.name, subtitle);

    Font(cr_.get(), 8.5);
    double y = kMargin + 46;
    const DayFigures& figures = review.figures;
    FigureLine(y, "Kosten", GermanNumber(figures.cost));
    FigureLine(y, "Überdeckung (7 je MW)", GermanNumber(figures.surplus));
    // The amount is already weighted: 1 391 MW short appear as 83 460. The factors 7 and 60 are
    // plain text in these labels and do not follow a change of the rules.
    FigureLine(y, "Unterdeckung (60 je MW)", GermanNumber(figures.shortfall));
    FigureLine(y, "Summe", GermanNumber(figures.Score()));
    FigureLine(y, "Gesamtabnahme (MW)", GermanNumber(figures.demand));
    // The two columns start at the same height but each has its own cursor. The text below them
    // hangs on `y`, the end of the left one, whose five lines must therefore reach at least as far
    // down as the right one's three or four.
    double right = kMargin + 46;
    const double column = kMargin + 250;
    auto line = [&](const std::string& text) {
      evaluation::Write(cr_.get(), column, right, text);
      right += kRowHeight;
    };
    line("größte Unterdeckung: " + GapText(review.largestShortfall));
    line("größte Überdeckung: " + GapText(review.largestSurplus));
    line("Störfälle: " + BreakdownsText(review.breakdowns));
    if (review.storedDiffering) {
      line("Die gespeicherten Ergebnisse weichen ab (Summe " +
           GermanNumber(review.storedDiffering->Score()) + ")");
    }
    Font(cr_.get(), 8.5, true);
    evaluation::Write(cr_.get(), kMargin, y + 6,
                      "Abstand zum besten Plan (" + PlanName(day.reference) +
                          "): " + DistanceText(day) +
                          (day.asGoodAsBest ? std::string(" – ") + kAsGoodAsBest : ""));
    Font(cr_.get(), 8.5);
    evaluation::Write(cr_.get(), kMargin, y + 6 + kRowHeight, OptimumText(reference));
    evaluation::Write(cr_.get(), kMargin, y + 6 + 2 * kRowHeight, MeritOrderText(reference));

    // A reference into the evaluation, not a copy; it holds as long as the evaluation does.
    const core::DayState& plan = reference.best.plan.day;
    const double chartWidth = kPageWidth - 2 * kMargin;
    // A fixed place: the last line of text stands at 174.5 and the charts start at 202, so more
    // lines above need a larger value here.
    const double top = kMargin + 160;
    DrawDemandChart(cr_.get(), {kMargin, top, chartWidth, 250}, file.day, lastHour, &plan);
    // Measured over the pupil's day and the best plan together and used for both charts below, so
    // that equal heights mean equal power.
    const PowerScale scale = PlantOutputScale(file.day, &plan, lastHour);
    const double half = (chartWidth - 10) / 2;
    DrawPlantOutputChart(cr_.get(), {kMargin, top + 270, half, 210}, file.day, lastHour, scale,
                         "Leistung der Kraftwerke");
    DrawPlantOutputChart(cr_.get(), {kMargin + half + 10, top + 270, half, 210}, plan, lastHour,
                         scale, "Leistung im besten Plan");
    DrawPlantLegend(cr_.get(), kMargin + 34, top + 500, file.day);
    NextPage();
  }

  // A table at x: the first column left-aligned, the others right-aligned at the end of their
  // width; the rows that `bold` marks in bold.
  void Table(double x, double& y, const std::vector<std::string>& headings,
             const std::vector<double>& widths, const std::vector<std::vector<std::string>>& rows,
             const std::vector<bool>& bold = {}) {
    const auto line = [&](const std::vector<std::string>& cells) {
      double left = x;
      // Cells without a width are left out. Widths include the space between columns, since no gap
      // is added: with widths 62 and 50 at x = 42, the second column ends at 154.
      for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
        evaluation::Write(cr_.get(), c == 0 ? left : left + widths[c], y, cells[c], c != 0);
        left += widths[c];
      }
      y += kRowHeight;
    };
    Font(cr_.get(), kTableFont, true);
    line(headings);
    double total = 0;
    for (double w : widths) total += w;
    cairo_set_line_width(cr_.get(), 0.5);
    // `y` has already moved on to the first row, so one row height is taken back to draw the rule
    // just below the headings.
    cairo_move_to(cr_.get(), x, y - kRowHeight + 3);
    cairo_line_to(cr_.get(), x + total, y - kRowHeight + 3);
    cairo_stroke(cr_.get());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // A `bold` shorter than the rows, or left out, means regular type for the rest.
      Font(cr_.get(), kTableFont, r < bold.size() && bold[r]);
      line(rows[r]);
    }
    Font(cr_.get(), kTableFont);
  }

  // The debrief of a day: the sentences, the figures and the plants beside the best plan's, and
  // every hour, the three that cost the most in bold.
  void DebriefPage(const EvaluatedDay& day) {
    const Debrief debrief = DebriefOf(evaluation_, day);
    Heading(evaluation_.FileOf(day).name, "Nachbesprechung: Tag " + GroupName(day.group) +
                                              " gegen den besten Plan " + PlanName(day.reference) +
                                              ", Stunde 0 bis " +
                                              std::to_string(day.review.judgedHour));
    double y = kMargin + 48;
    Font(cr_.get(), 9, true);
    evaluation::Write(cr_.get(), kMargin, y, "Wo es am meisten kostete");
    y += kRowHeight + 2;
    Font(cr_.get(), 8.5);
    if (debrief.sentences.empty()) {
      evaluation::Write(cr_.get(), kMargin, y, "In keiner Stunde mehr als der beste Plan.");
      y += kRowHeight;
    }
    for (const std::string& sentence : debrief.sentences) {
      bool first = true;
      // Ten points narrower than the page's text, because the lines start ten points further
      // right, behind the bullet. Only the first line of a sentence gets the bullet.
      for (const std::string& text : Wrapped(sentence, kPageWidth - 2 * kMargin - 10)) {
        evaluation::Write(cr_.get(), kMargin, y, first ? "•" : "");
        evaluation::Write(cr_.get(), kMargin + 10, y, text);
        first = false;
        y += kRowHeight;
      }
      y += 3;
    }
    y += kRowHeight;
    // The difference is pupil minus best plan, so a positive number is what the pupil's day lost.
    const auto figures = [](const std::string& label, double pupil, double best) {
      return std::vector<std::string>{label, GermanNumber(pupil), GermanNumber(best),
                                      GermanNumber(pupil - best)};
    };
    // Both tables start at the same `y` and move their own copies down; the hours then go below
    // whichever of them is longer.
    double left = y;
    Table(kMargin, left, {"", "Schüler", "bester Plan", "Unterschied"}, {62, 50, 50, 52},
          {figures("Kosten", debrief.pupil.cost, debrief.best.cost),
           figures("Überdeckung", debrief.pupil.surplus, debrief.best.surplus),
           figures("Unterdeckung", debrief.pupil.shortfall, debrief.best.shortfall),
           figures("Summe", debrief.pupil.Score(), debrief.best.Score())});
    std::vector<std::vector<std::string>> plants;
    for (const DebriefPlant& plant : debrief.plants) {
      plants.push_back({plant.code, GermanNumber(plant.pupilEnergy), GermanNumber(plant.bestEnergy),
                        GermanNumber(plant.pupilCost), GermanNumber(plant.bestCost)});
    }
    double right = y;
    Table(kMargin + 250, right,
          {"Kraftwerk", "Energie MWh", "bester Plan", "Kosten", "bester Plan"},
          {50, 54, 50, 50, 50}, plants);
    y = std::max(left, right) + kRowHeight;
    std::vector<const DebriefHour*> order;
    for (const DebriefHour& hour : debrief.hours) order.push_back(&hour);
    // The largest excess comes first, and hours with equal excess keep the order of the day. The
    // sentences are chosen elsewhere, so the bold rows match them only while both rank the hours
    // alike. The pointers refer to debrief.hours, which must not change meanwhile.
    std::stable_sort(order.begin(), order.end(), [](const DebriefHour* a, const DebriefHour* b) {
      return a->Excess() > b->Excess();
    });
    std::vector<bool> bold(debrief.hours.size(), false);
    // As many rows turn bold as there are sentences: with two sentences, the two hours with the
    // largest excess.
    for (std::size_t i = 0; i < order.size() && i < debrief.sentences.size(); ++i) {
      // The hour serves as the row's index, which holds because the debrief lists the hours from 0
      // without gaps.
      bold[static_cast<std::size_t>(order[i]->hour)] = true;
    }
    std::vector<std::vector<std::string>> hours;
    for (const DebriefHour& hour : debrief.hours) {
      const DayFigures& mine = hour.pupil.figures;
      const DayFigures& theirs = hour.best.figures;
      hours.push_back(
          {std::to_string(hour.hour) + " Uhr", GermanNumber(mine.demand),
           GermanNumber(hour.pupil.output), GermanNumber(hour.best.output), GermanNumber(mine.cost),
           GermanNumber(theirs.cost), GermanNumber(mine.surplus + mine.shortfall),
           GermanNumber(theirs.surplus + theirs.shortfall), GermanNumber(hour.Excess())});
    }
    Table(kMargin, y,
          {"Stunde", "Abnahme MW", "Leistung MW", "bester Plan", "Kosten", "bester Plan",
           "Über-/Unterd.", "bester Plan", "Unterschied"},
          {34, 54, 56, 50, 54, 50, 60, 50, 60}, hours, bold);
    NextPage();
  }

  const ClassEvaluation& evaluation_;
  // Declared before the surface and so destroyed after it: a surface given up without Write() is
  // finished on destruction and may still append to these bytes.
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
  std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

}  // namespace

// RunEvaluation asks this before it evaluates, so that --pdf can be turned down at once in a build
// without cairo.
bool PdfReportAvailable() {
  return true;
}

std::vector<std::uint8_t> PdfReport(const ClassEvaluation& evaluation) {
  // The writer is a temporary and is gone at the end of this statement, and its surface and
  // context with it; resetting cairo while one of them was alive would not be allowed.
  std::vector<std::uint8_t> pdf = ReportWriter(evaluation).Write();
  // cairo and fontconfig keep the fonts they found until they are told to let go; no cairo
  // object is left at this point.
  cairo_debug_reset_static_data();
  // Comes after cairo's reset, because cairo's cached fonts hold on to fontconfig data until then.
  // Both calls act on the whole process, so nothing else may be using either library at this
  // moment.
  FcFini();
  return pdf;
}

}  // namespace evaluation
