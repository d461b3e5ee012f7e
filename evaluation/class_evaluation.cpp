#include "evaluation/class_evaluation.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace evaluation {
namespace {

bool SameDemand(const core::DayState& a, const core::DayState& b) {
  return std::equal(a.demand.begin(), a.demand.begin() + core::kLastHour + 1, b.demand.begin());
}

// Two files of the same day played by different students fix the same plans only when their
// river outputs and breakdowns agree as well, and they were saved at the same hour.
bool SameConditions(const DayConditions& a, const DayConditions& b) {
  return a.demand == b.demand && a.riverOutput == b.riverOutput &&
         a.breakdownPass == b.breakdownPass && a.lastHour == b.lastHour;
}

// The first day with the same demand curve gives its group; otherwise a new one.
int GroupOf(const ClassEvaluation& result, const core::DayState& day, int& groups) {
  for (const EvaluatedDay& other : result.ranking) {
    if (SameDemand(result.FileOf(other).day, day)) return other.group;
  }
  return groups++;
}

std::size_t ReferenceOf(ClassEvaluation& result, const core::DayState& day,
                        const DayReview& review) {
  const DayConditions conditions = JudgedConditionsOf(day, review);
  for (std::size_t r = 0; r < result.references.size(); ++r) {
    if (SameConditions(result.references[r].conditions, conditions)) return r;
  }
  result.references.push_back({conditions, {}, {}});
  return result.references.size() - 1;
}

constexpr auto kProgressEvery = std::chrono::milliseconds(500);
constexpr unsigned kMostSolverThreads = 8;  // beyond this the solver's own threads gain little

// The plans done and the share of those under way, reported now and then by a thread of its own
// that waits between the reports.
class PlanningProgress {
 public:
  PlanningProgress(const Progress& progress, std::size_t count)
      : progress_(progress), shares_(count, 0.0) {
    if (progress_.planning) ticker_ = std::thread([this] { Tick(); });
  }
  PlanningProgress(const PlanningProgress&) = delete;
  PlanningProgress& operator=(const PlanningProgress&) = delete;
  ~PlanningProgress() {
    if (!ticker_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(lock_);
      stopped_ = true;
    }
    wake_.notify_all();
    ticker_.join();
  }
  void Share(std::size_t reference, double share) {
    const std::lock_guard<std::mutex> lock(lock_);
    shares_[reference] = std::clamp(share, 0.0, 1.0);
  }
  void Done(std::size_t reference) {
    const std::lock_guard<std::mutex> lock(lock_);
    shares_[reference] = 1;
    ++done_;
    Report();
  }

 private:
  void Tick() {
    std::unique_lock<std::mutex> lock(lock_);
    while (!wake_.wait_for(lock, kProgressEvery, [this] { return stopped_; })) Report();
  }
  // With the lock held.
  void Report() {
    double sum = 0;
    for (double share : shares_) sum += share;
    const int percent = static_cast<int>(100 * sum / static_cast<double>(shares_.size()));
    progress_.planning(done_, shares_.size(), percent);
  }

  const Progress& progress_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<double> shares_;
  std::size_t done_ = 0;
  bool stopped_ = false;
  std::thread ticker_;
};

// Each thread takes the next reference that nobody has taken yet.
void FindPlans(std::vector<DayReference>& references, const Progress& progress, unsigned threads,
               const PlanSearch& search) {
  std::atomic<std::size_t> next = 0;
  PlanningProgress planning(progress, references.size());
  const std::size_t count = std::clamp<std::size_t>(threads, 1, references.size());
  PlanOptions options;
  options.solverThreads = static_cast<int>(
      std::clamp<std::size_t>(std::max<std::size_t>(threads, 1) / count, 1, kMostSolverThreads));
  auto work = [&] {
    for (std::size_t r; (r = next++) < references.size();) {
      DayReference& reference = references[r];
      PlanOptions mine = options;
      if (progress.planning)
        mine.progress = [&planning, r](double share) { planning.Share(r, share); };
      reference.best = search.best ? search.best(reference.conditions)
                                   : FindBestPlan(reference.conditions, mine);
      reference.meritOrder = search.meritOrder(reference.conditions);
      if (progress.planning) planning.Done(r);
    }
  };
  // std::thread, joined here: the web build's C++ library has no std::jthread.
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < count; ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

// Complete days before the others, each by the distance to their optimum, then by score.
bool RanksBefore(const EvaluatedDay& a, const EvaluatedDay& b) {
  if (a.review.complete != b.review.complete) return a.review.complete;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.review.figures.Score() < b.review.figures.Score();
}

bool SameStanding(const EvaluatedDay& a, const EvaluatedDay& b) {
  return a.review.complete == b.review.complete &&
         std::round(a.distance * 100) == std::round(b.distance * 100);
}

// The distance to the optimum, never below it: a day that beats the best plan found is as good.
void MeasureDistance(EvaluatedDay& day, double optimum) {
  const double score = day.review.figures.Score();
  day.asGoodAsBest = IsAsGoodAsBest(score, optimum);
  day.distance = ShownDistancePercent(score, optimum);
}

}  // namespace

DayConditions JudgedConditionsOf(const core::DayState& day, const DayReview& review) {
  DayConditions conditions = ConditionsOf(day);
  conditions.lastHour = review.judgedHour;
  // The river after the judged hours takes no part: a day saved during hour 24 shares the plan
  // of the same day saved after it.
  for (int k = conditions.lastHour + 1; k < core::kHourSlots; ++k) conditions.riverOutput[k] = 0;
  return conditions;
}

std::size_t ClassEvaluation::RefusedCount() const {
  return static_cast<std::size_t>(
      std::count_if(files.begin(), files.end(), [](const DayFile& f) { return !f.Accepted(); }));
}

ClassEvaluation EvaluateClass(std::vector<DayFile> files, const Progress& progress,
                              unsigned threads, const PlanSearch& search) {
  ClassEvaluation result;
  result.files = std::move(files);
  ReadDayFiles(result.files, progress.reading);
  for (std::size_t i = 0; i < result.files.size(); ++i) {
    const DayFile& file = result.files[i];
    if (!file.Accepted()) continue;
    if (IsNotBegun(file.day)) {
      result.notBegun.push_back(i);
      continue;
    }
    EvaluatedDay day;
    day.file = i;
    day.review = ReviewDay(file.day);
    day.group = GroupOf(result, file.day, result.groups);
    day.reference = ReferenceOf(result, file.day, day.review);
    result.ranking.push_back(std::move(day));
  }
  if (!result.references.empty()) FindPlans(result.references, progress, threads, search);
  for (EvaluatedDay& day : result.ranking) MeasureDistance(day, result.ReferenceOf(day).Optimum());
  RankDays(result.ranking);
  return result;
}

unsigned UsableProcessors() {
#if defined(__EMSCRIPTEN__)
  return std::max(1u, std::thread::hardware_concurrency());
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

void RankDays(std::vector<EvaluatedDay>& days) {
  std::stable_sort(days.begin(), days.end(), RanksBefore);
  for (std::size_t i = 0; i < days.size(); ++i) {
    days[i].rank = i > 0 && SameStanding(days[i - 1], days[i]) ? days[i - 1].rank : i + 1;
  }
}

std::string PlanName(std::size_t reference) {
  return "BEST" + GroupName(static_cast<int>(reference));
}

std::string GroupName(int group) {
  std::string name;
  for (int n = group + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

double DistancePercent(double score, double optimum) {
  if (optimum == 0) return 0;
  return (score - optimum) / std::fabs(optimum) * 100;
}

bool IsAsGoodAsBest(double score, double optimum) {
  return score <= optimum + 1e-9 * std::fabs(optimum);
}

double ShownDistancePercent(double score, double optimum) {
  return IsAsGoodAsBest(score, optimum) ? 0 : std::max(0.0, DistancePercent(score, optimum));
}

double OptimalityGapPercent(const DayReference& reference) {
  return std::max(0.0, DistancePercent(reference.Optimum(), reference.best.lowerBound));
}

}  // namespace evaluation
