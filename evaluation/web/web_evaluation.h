// The evaluation as the web page runs it: one day judged against its best plan in a search
// worker, and a class whose best plans the workers found ranked and reported by the same code as
// the program evaluation. Plain C++: evaluation_bindings.cpp hands it to JavaScript.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/day_state.h"
#include "evaluation/class_evaluation.h"

namespace evaluation::web {

// One day file judged against the best plan for its conditions.
struct RecordJudgement {
  std::string refusal;  // German; empty when the record was judged
  int hour = 0;         // the hour the day was saved at
  bool complete = false;
  double score = 0;
  BestPlan best;
  double gapPercent = 0;       // how far the best plan may lie above the best possible score
  double distancePercent = 0;  // the day's score above the best plan's, in percent of it
  std::array<std::string, 3> sentences;  // the debrief's, completed by FigureSentences
  core::DayImage bestRecord{};           // the best plan as a day file
};

// Evaluates the record as the program evaluates a class of this one day file (written into
// `scratch` first, so that every check of a day file applies), its best plan searched; the
// search calls `progress`, where given, with the share of its work done (see
// PlanOptions::progress).
RecordJudgement JudgeRecord(std::span<const std::uint8_t> record,
                            const std::filesystem::path& scratch,
                            const std::function<void(double share)>& progress = {});

// A best plan as the worker hands it back: the plan's record, its figures and its bound.
struct FoundPlan {
  core::DayImage record{};
  DayFigures figures;
  double lowerBound = 0;
  bool provenOptimal = false;
  std::string note;  // why the plan or its bound is weaker than it could be; empty when not
};

// The best plan that a FoundPlan stands for; nothing when its record does not decode.
std::optional<BestPlan> BestPlanOf(const FoundPlan& found);

// A class of day files in the page's file system: listed and read as the program lists and reads
// its arguments, its distinct conditions found, then ranked once their best plans are given.
class PageClass {
 public:
  // Files larger than the program reads are named in `tooLarge` with their sizes: the page does
  // not copy them, and they are refused as the program refuses them.
  PageClass(const std::vector<std::filesystem::path>& arguments,
            const std::vector<std::pair<std::filesystem::path, std::int64_t>>& tooLarge);

  // The days whose best plans are needed, one per distinct condition, as day records.
  const std::vector<core::DayImage>& Searches() const { return searches_; }
  // For each search, what the page says it works on: "BESTA, Tag A bis Stunde 24: ANNA.KV2".
  const std::vector<std::string>& SearchNames() const { return searchNames_; }
  const std::vector<std::string>& Notes() const { return notes_; }

  // Ranks the class with the plans found for Searches(), in their order; false when a plan is
  // missing or does not decode.
  bool Rank(const std::vector<FoundPlan>& plans);
  const ClassEvaluation& Evaluation() const { return evaluation_; }

 private:
  std::vector<DayFile> listed_;
  std::vector<std::string> notes_;
  std::vector<DayConditions> conditions_;
  std::vector<core::DayImage> searches_;
  std::vector<std::string> searchNames_;
  ClassEvaluation evaluation_;
};

// The day's figures beside the best plan's and its largest gap, in three sentences.
std::array<std::string, 3> FigureSentences(const DayReview& review, const BestPlan& best);

}  // namespace evaluation::web
