/*
 * Judges day records against their best plans in two ways. A single record is written to a scratch
 * file, evaluated as a class of one with a real plan search, and condensed into a judgement with
 * German sentences. A whole class goes through two passes over the same listed files: the first,
 * with empty plans, finds which distinct conditions need a search and gives out one day record for
 * each; the second ranks the class with the plans found for them. Plans are matched to conditions
 * by position, so they must come back in the order in which the searches were given out.
 */
#include "evaluation/web/web_evaluation.h"

#include <cerrno>

#include "evaluation/console_report.h"
#include "evaluation/debrief.h"
#include "evaluation/number_format.h"
#include "platform/host/host_files.h"

namespace evaluation::web {
namespace {

// The comparison is exact, with no tolerance for rounding: Rank evaluates the same listed files
// that gave the stored conditions.
bool SameConditions(const DayConditions& a, const DayConditions& b) {
  return a.demand == b.demand && a.riverOutput == b.riverOutput &&
         a.breakdownPass == b.breakdownPass && a.lastHour == b.lastHour;
}

std::string HourText(int hour) {
  return std::to_string(hour) + " Uhr";
}

// The debrief's sentences, and where it has fewer than three (a day close to the best plan),
// the sentences of the figures after them.
std::array<std::string, 3> SentencesOf(const core::DayState& day, const DayReview& review,
                                       const BestPlan& best) {
  // FigureSentences adds exactly three sentences, so the three indices below are in range even
  // when the debrief has none. With two debrief sentences, the third one returned is the first
  // figure sentence.
  std::vector<std::string> sentences = DebriefSentences(day, best.plan.day, review.judgedHour);
  for (const std::string& sentence : FigureSentences(review, best)) sentences.push_back(sentence);
  return {sentences[0], sentences[1], sentences[2]};
}

// Leaves the refusal empty, which marks the record as judged. The distance is passed in because a
// ranked day already carries one, while a day outside the ranking has it worked out by the caller.
void Judge(RecordJudgement& judgement, const core::DayState& day, const DayReview& review,
           const DayReference& reference, double distance) {
  judgement.hour = review.savedHour;
  judgement.complete = review.complete;
  judgement.score = review.figures.Score();
  judgement.best = reference.best;
  judgement.gapPercent = OptimalityGapPercent(reference);
  judgement.distancePercent = distance;
  judgement.sentences = SentencesOf(day, review, reference.best);
  judgement.bestRecord = core::EncodeDayState(reference.best.plan.day);
}

}  // namespace

RecordJudgement JudgeRecord(std::span<const std::uint8_t> record,
                            const std::filesystem::path& scratch,
                            const std::function<void(double share)>& progress) {
  RecordJudgement judgement;
  const int written = platform::WriteHostFile(scratch, record, platform::HostWriteMode::kReplace);
  if (written != 0) {
    // A nonzero result is an error code, worded here like that of a day file that cannot be read;
    // nothing is evaluated then.
    judgement.refusal = UnreadableText(written, static_cast<std::int64_t>(record.size()));
    return judgement;
  }
  PlanOptions options;
  options.progress = progress;
  PlanSearch search;
  // The options are captured by reference, so they must outlive the search; both are locals of
  // this function and the evaluation ends before it returns.
  search.best = [&options](const DayConditions& conditions) {
    return FindBestPlan(conditions, options);
  };
  // A class of this one day, evaluated as the program evaluates one.
  const ClassEvaluation evaluation =
      EvaluateClass({DayFile{scratch, scratch.filename().string(), "", {}}}, {}, 1, search);
  const DayFile& file = evaluation.files.front();
  if (!file.Accepted()) {
    judgement.refusal = file.refusal;
    return judgement;
  }
  if (!evaluation.ranking.empty()) {
    const EvaluatedDay& day = evaluation.ranking.front();
    Judge(judgement, file.day, day.review, evaluation.ReferenceOf(day), day.distance);
    return judgement;
  }
  // A day not begun is not ranked; its best plan is that of its first hour.
  const DayReview review = ReviewDay(file.day);
  const DayConditions conditions = ConditionsOf(file.day);
  // The reference is built by hand here, since this day has no entry in the ranking to take one
  // from. The plan is searched with the same options, so progress is reported on this path too.
  const DayReference reference{conditions, FindBestPlan(conditions, options), {}};
  Judge(judgement, file.day, review, reference,
        ShownDistancePercent(review.figures.Score(), reference.Optimum()));
  return judgement;
}

// The figures and the bound are taken over as handed in, not worked out again from the decoded
// day.
std::optional<BestPlan> BestPlanOf(const FoundPlan& found) {
  BestPlan best;
  if (!core::DecodeDayState(found.record, best.plan.day)) return std::nullopt;
  best.plan.figures = found.figures;
  best.lowerBound = found.lowerBound;
  best.provenOptimal = found.provenOptimal;
  best.note = found.note;
  // This is asked of the running program and not carried in the found plan.
  best.optimised = OptimiserAvailable();
  return best;
}

PageClass::PageClass(const std::vector<std::filesystem::path>& arguments,
                     const std::vector<std::pair<std::filesystem::path, std::int64_t>>& tooLarge) {
  listed_ = ListDayFiles(arguments, notes_);
  for (DayFile& file : listed_) {
    for (const auto& [path, size] : tooLarge) {
      // The refusal is set before any evaluation, so both the probe below and every later Rank see
      // the file as already refused.
      if (file.path == path) file.refusal = UnreadableText(EFBIG, size);
    }
  }
  // The class evaluated once without plans gives the conditions that need one, each with a day
  // that the worker, evaluating it alone, finds the same conditions for.
  PlanSearch unsearched;
  // Empty plans make this pass cheap. Its scores mean nothing, and only the conditions, the days
  // and their references are used from it.
  unsearched.best = [](const DayConditions&) { return BestPlan{}; };
  unsearched.meritOrder = [](const DayConditions&) { return PlanOutcome{}; };
  const ClassEvaluation probe = EvaluateClass(listed_, {}, 1, unsearched);
  for (std::size_t r = 0; r < probe.references.size(); ++r) {
    for (const EvaluatedDay& day : probe.ranking) {
      // The first ranked day with this reference stands for all that share it, and the break keeps
      // it to one search. Ranked days with references 0, 1, 0 give two searches, from the first
      // and the second day. The three lists grow together, so one index fits them all.
      if (day.reference != r) continue;
      conditions_.push_back(probe.references[r].conditions);
      searches_.push_back(core::EncodeDayState(probe.FileOf(day).day));
      searchNames_.push_back(PlanName(r) + ", " + ReferenceDaysText(probe, r));
      break;
    }
  }
}

bool PageClass::Rank(const std::vector<FoundPlan>& plans) {
  // A wrong count or a record that does not decode returns before the evaluation is touched, so an
  // earlier ranking stays in place.
  if (plans.size() != conditions_.size()) return false;
  std::vector<BestPlan> best;
  for (const FoundPlan& found : plans) {
    std::optional<BestPlan> plan = BestPlanOf(found);
    if (!plan) return false;
    best.push_back(std::move(*plan));
  }
  bool missing = false;
  PlanSearch search;
  search.best = [this, &best, &missing](const DayConditions& conditions) {
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
      if (SameConditions(conditions_[i], conditions)) return best[i];
    }
    // The search can only return a plan, so a failed lookup is noted on the side. Rank then
    // returns false, though the evaluation has been replaced by one that holds an empty plan.
    missing = true;
    return BestPlan{};
  };
  // The best plans are found already: one thread looks them up and plays the merit order.
  evaluation_ = EvaluateClass(listed_, {}, 1, search);
  return !missing;
}

std::array<std::string, 3> FigureSentences(const DayReview& review, const BestPlan& best) {
  const DayFigures& own = review.figures;
  const DayFigures& plan = best.plan.figures;
  const std::string first = "Bis Stunde " + std::to_string(review.savedHour) + " kostete der Tag " +
                            GermanNumber(own.cost) + ", mit Überdeckung " +
                            GermanNumber(own.surplus) + " und Unterdeckung " +
                            GermanNumber(own.shortfall) + " zusammen " + GermanNumber(own.Score()) +
                            ".";
  const std::string second = "Der beste Plan kam auf " + GermanNumber(plan.Score()) + " (Kosten " +
                             GermanNumber(plan.cost) + ", Überdeckung " +
                             GermanNumber(plan.surplus) + ", Unterdeckung " +
                             GermanNumber(plan.shortfall) + ").";
  std::string third;
  // A negative hour means that there was no such gap. A shortfall takes precedence even over a
  // larger surplus: with a shortfall at hour 18, the sentence names 18 Uhr and the surplus goes
  // unmentioned here.
  if (review.largestShortfall.hour >= 0) {
    third = "Am meisten fehlte um " + HourText(review.largestShortfall.hour) + ": " +
            GermanNumber(review.largestShortfall.megawatts) + " MW.";
  } else if (review.largestSurplus.hour >= 0) {
    third = "Keine Stunde mit Unterdeckung; die größte Überdeckung war um " +
            HourText(review.largestSurplus.hour) + ": " +
            GermanNumber(review.largestSurplus.megawatts) + " MW.";
  } else {
    third = "Jede Stunde traf die Abnahme genau.";
  }
  return {first, second, third};
}

}  // namespace evaluation::web
