// The evaluation of a class: every day file read and checked, the accepted days reviewed,
// grouped by their demand curves, each compared with the best plan for its conditions and
// ranked by the distance to it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "evaluation/best_plan.h"
#include "evaluation/day_files.h"
#include "evaluation/day_review.h"

namespace evaluation {

// The plans that the days with the same conditions are measured against, found once for all.
struct DayReference {
  DayConditions conditions;
  BestPlan best;
  PlanOutcome meritOrder;

  // The score that the days of these conditions are measured against.
  double Optimum() const { return best.plan.figures.Score(); }
};

struct EvaluatedDay {
  std::size_t file = 0;  // index into ClassEvaluation::files
  DayReview review;
  int group = 0;              // days with the same demand curve share a group
  std::size_t reference = 0;  // index into ClassEvaluation::references
  double distance = 0;  // the score's distance to the optimum, in percent of it; never below 0
  bool asGoodAsBest = false;  // the score is the optimum's or lower: "so gut wie der beste…"
  std::size_t rank = 0;       // from 1; days of the same standing share one
};

struct ClassEvaluation {
  std::vector<DayFile> files;         // in the order of the command line, refused ones included
  std::vector<EvaluatedDay> ranking;  // the accepted days that were begun, best first
  std::vector<std::size_t> notBegun;  // accepted files saved at hour 0: listed, not ranked
  std::vector<DayReference> references;
  int groups = 0;

  const DayFile& FileOf(const EvaluatedDay& day) const { return files[day.file]; }
  const DayReference& ReferenceOf(const EvaluatedDay& day) const {
    return references[day.reference];
  }
  std::size_t RefusedCount() const;
};

// Called before each step with its number (from 1), the count and what it works on: first for
// each file read, then, while the best plans are searched, now and then with the plans done,
// their count and the share of the whole search done in percent (the plans under way counted
// with their share).
struct Progress {
  std::function<void(std::size_t number, std::size_t count, const std::string& file)> reading;
  std::function<void(std::size_t done, std::size_t count, int percent)> planning;
};

// How the plans for a day's conditions are found. Without `best` the program searches the best
// plan with FindBestPlan, its solver given the threads left over and its progress shown.
struct PlanSearch {
  std::function<BestPlan(const DayConditions&)> best;
  std::function<PlanOutcome(const DayConditions&)> meritOrder = MeritOrderPlan;
};

// The plans for different conditions are searched side by side on up to `threads` threads;
// where there are fewer plans than threads, the solver of each plan takes the threads left over.
ClassEvaluation EvaluateClass(std::vector<DayFile> files, const Progress& progress,
                              unsigned threads, const PlanSearch& search = {});

// The threads the process may run on: the processors of its affinity mask, at least 1.
unsigned UsableProcessors();

// The conditions a day is judged under: its own, up to its judged hour (24 for a day that holds
// every hour), so that a day saved during hour 24 and the same day saved after it share them.
DayConditions JudgedConditionsOf(const core::DayState& day, const DayReview& review);

// The group's name in the reports: A to Z, then AA, AB, ...
std::string GroupName(int group);

// The distance of a score to the optimum in percent of the optimum; 0 for an optimum of 0.
double DistancePercent(double score, double optimum);

// True for a score at or below the optimum (beyond rounding): the pupil did as well as the best
// plan found, or better; such a day is shown at 0 % with kAsGoodAsBest.
bool IsAsGoodAsBest(double score, double optimum);

// The distance as the reports show it: DistancePercent, never below 0.
double ShownDistancePercent(double score, double optimum);

// The words for a day at or beyond the best plan.
inline constexpr const char* kAsGoodAsBest = "so gut wie der beste gefundene Plan";
// The standing of a day saved at hour 0.
inline constexpr const char* kNotBegun = "nicht begonnen";

// Sorts the days, complete ones first, each by the distance to their optimum, then by score,
// and gives their ranks: days of the same completeness whose distances agree to a hundredth of
// a per cent share one, as identical days do.
void RankDays(std::vector<EvaluatedDay>& days);

// How far the reference's optimum may lie above the best possible score, in percent of the
// solver's bound.
double OptimalityGapPercent(const DayReference& reference);

// The name of a reference's best plan in the reports and of its day file (without ".KV2"):
// BESTA, BESTB, ...; at most 7 letters, as the simulator's file names.
std::string PlanName(std::size_t reference);

}  // namespace evaluation
