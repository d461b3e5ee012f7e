// The evaluation of a class: every day file read and checked, the accepted days reviewed,
// grouped by their demand curves and ranked.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "evaluation/day_files.h"
#include "evaluation/day_review.h"

namespace evaluation {

struct EvaluatedDay {
  std::size_t file = 0;  // index into ClassEvaluation::files
  DayReview review;
  int group = 0;  // days with the same demand curve share a group
};

struct ClassEvaluation {
  std::vector<DayFile> files;         // in the order of the command line, refused ones included
  std::vector<EvaluatedDay> ranking;  // the accepted days, best first
  int groups = 0;

  const DayFile& FileOf(const EvaluatedDay& day) const { return files[day.file]; }
  std::size_t RefusedCount() const;
};

// Called before each file with its number (from 1), the count and its name.
using Progress = std::function<void(std::size_t number, std::size_t count, const std::string&)>;

ClassEvaluation EvaluateClass(std::vector<DayFile> files, const Progress& progress);

// The group's name in the reports: A to Z, then AA, AB, ...
std::string GroupName(int group);

}  // namespace evaluation
