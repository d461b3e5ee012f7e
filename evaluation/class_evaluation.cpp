#include "evaluation/class_evaluation.h"

#include <algorithm>

namespace evaluation {
namespace {

bool SameDemand(const core::DayState& a, const core::DayState& b) {
  return std::equal(a.demand.begin(), a.demand.begin() + core::kLastHour + 1, b.demand.begin());
}

// The first day with the same demand curve gives its group; otherwise a new one.
int GroupOf(const ClassEvaluation& result, const core::DayState& day, int& groups) {
  for (const EvaluatedDay& other : result.ranking) {
    if (SameDemand(result.FileOf(other).day, day)) return other.group;
  }
  return groups++;
}

// Complete days before the others, each by their score.
bool RanksBefore(const EvaluatedDay& a, const EvaluatedDay& b) {
  if (a.review.complete != b.review.complete) return a.review.complete;
  return a.review.figures.Score() < b.review.figures.Score();
}

}  // namespace

std::size_t ClassEvaluation::RefusedCount() const {
  return static_cast<std::size_t>(
      std::count_if(files.begin(), files.end(), [](const DayFile& f) { return !f.Accepted(); }));
}

ClassEvaluation EvaluateClass(std::vector<DayFile> files, const Progress& progress) {
  ClassEvaluation result;
  result.files = std::move(files);
  for (std::size_t i = 0; i < result.files.size(); ++i) {
    DayFile& file = result.files[i];
    if (progress) progress(i + 1, result.files.size(), file.name);
    if (file.Accepted()) ReadDayFile(file);
    if (!file.Accepted()) continue;
    EvaluatedDay day;
    day.file = i;
    day.review = ReviewDay(file.day);
    day.group = GroupOf(result, file.day, result.groups);
    result.ranking.push_back(std::move(day));
  }
  std::stable_sort(result.ranking.begin(), result.ranking.end(), RanksBefore);
  return result;
}

std::string GroupName(int group) {
  std::string name;
  for (int n = group + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

}  // namespace evaluation
