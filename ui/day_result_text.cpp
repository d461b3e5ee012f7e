/*
 * Compares a played day with the best plan found for the same conditions and puts the outcome into
 * German text. JudgeDay does all the evaluation and fills a DayResult; DayResultText only formats
 * that result. The helpers count characters instead of bytes, because the texts are UTF-8 and
 * their umlauts take two bytes.
 */
#include "ui/day_result_text.h"

#include <algorithm>
#include <string_view>

#include "evaluation/best_plan.h"
#include "evaluation/class_evaluation.h"
#include "evaluation/debrief.h"
#include "evaluation/number_format.h"

namespace ui {
namespace {

constexpr std::size_t kLabelWidth = 16;
constexpr std::size_t kFigureWidth = 16;
// Limits the wrapped sentences only; FigureLine does not check its length.
constexpr std::size_t kLineWidth = 78;

// The number of characters a UTF-8 text shows.
std::size_t Shown(std::string_view text) {
  // Skips the continuation bytes, which have the form 10xxxxxx. Überdeckung has 12 bytes but
  // counts as 11, so Padded adds 5 blanks to reach 16.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(std::string_view text, std::size_t width, bool right) {
  const std::size_t shown = Shown(text);
  // A text wider than the field is kept whole; the comparison also stops the unsigned subtraction
  // from wrapping round.
  const std::string blanks(shown < width ? width - shown : 0, ' ');
  return right ? blanks + std::string(text) : std::string(text) + blanks;
}

std::string FigureLine(std::string_view label, const std::string& figure,
                       std::string_view remark = {}) {
  std::string line = "  " + Padded(label, kLabelWidth, false) + Padded(figure, kFigureWidth, true);
  if (!remark.empty()) line += "   " + std::string(remark);
  return line + '\n';
}

// A sentence broken at blanks into lines of at most kLineWidth characters, the later ones
// indented.
std::string Wrapped(std::string_view sentence) {
  std::string text;
  std::string line = "- ";
  std::size_t start = 0;
  while (start < sentence.size()) {
    std::size_t end = sentence.find(' ', start);
    if (end == std::string_view::npos) end = sentence.size();
    const std::string_view word = sentence.substr(start, end - start);
    const bool first = line.size() == 2;  // only the dash or the indent so far
    // The 1 is the blank before the word. The first word of a line is exempt, so a word too long
    // for any line stands uncut on its own.
    if (!first && Shown(line) + 1 + Shown(word) > kLineWidth) {
      text += line + '\n';
      line = "  ";
    } else if (!first) {
      line += ' ';
    }
    line += word;
    // After the last word this passes the end of the sentence, which ends the loop.
    start = end + 1;
  }
  return text + line + '\n';
}

}  // namespace

DayResult JudgeDay(const core::DayState& day) {
  DayResult result;
  result.day = evaluation::StoredResults(day);
  // The pupil waits for it: the search's plan alone, which the class's evaluation may still
  // better by a little with the solver.
  evaluation::PlanOptions options;
  options.solver = false;
  const evaluation::BestPlan best =
      evaluation::FindBestPlan(evaluation::ConditionsOf(day), options);
  result.bestScore = best.plan.figures.Score();
  result.distancePercent = evaluation::ShownDistancePercent(result.day.Score(), result.bestScore);
  result.asGoodAsBest = evaluation::IsAsGoodAsBest(result.day.Score(), result.bestScore);
  // Sets the played day against the best plan's day, up to the last hour.
  result.sentences = evaluation::DebriefSentences(day, best.plan.day, core::kLastHour);
  return result;
}

std::string DayResultText(const DayResult& result) {
  using evaluation::GermanNumber;
  std::string text = "KALVANOR: das Ergebnis des Tages\n\n";
  text += FigureLine("Kosten", GermanNumber(result.day.cost));
  text += FigureLine("Überdeckung", GermanNumber(result.day.surplus));
  text += FigureLine("Unterdeckung", GermanNumber(result.day.shortfall));
  text += FigureLine("Summe", GermanNumber(result.day.Score()), "kleiner ist besser");
  text += FigureLine("Bester Plan", GermanNumber(result.bestScore), "für genau diesen Tag");
  // The verdict has its own flag, so the remark does not depend on how the percentage is rounded.
  text += FigureLine(
      "Abstand", evaluation::GermanPercent(result.distancePercent),
      result.asGoodAsBest ? evaluation::kAsGoodAsBest : "0 % = so gut wie der beste Plan");
  // Without sentences the text ends after the figures, with no blank line.
  if (!result.sentences.empty()) {
    text += '\n';
    for (const std::string& sentence : result.sentences) text += Wrapped(sentence);
  }
  return text;
}

}  // namespace ui
