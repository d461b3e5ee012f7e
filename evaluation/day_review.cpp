/*
 * Sums up how a day was played. ReviewDay first settles the hour up to which the day is judged,
 * because the recomputed figures, the largest gaps and the breakdowns all have to cover the same
 * hours.
 */
#include "evaluation/day_review.h"

#include <cmath>

#include "common/cp437.h"

namespace evaluation {
namespace {

constexpr int kPassHour = core::kLastHour + 1;
// Results go through the file's 6-byte reals; smaller differences are rounding.
constexpr double kResultTolerance = 0.01;

// The tolerance grows with the amount: 0.01 near 0, and 0.011 at 1,000,000.
bool Differs(double a, double b) {
  return std::fabs(a - b) > kResultTolerance + 1e-9 * std::fabs(a);
}

bool FiguresDiffer(const DayFigures& a, const DayFigures& b) {
  return Differs(a.cost, b.cost) || Differs(a.surplus, b.surplus) ||
         Differs(a.shortfall, b.shortfall) || Differs(a.demand, b.demand);
}

void FindLargestGaps(const core::DayState& day, int lastHour, DayReview& review) {
  for (int h = 0; h <= lastHour; ++h) {
    const double gap = day.totalOutput[h] - day.demand[h];
    // The strict comparison keeps the earliest of equal gaps, and leaves hour -1 where no hour had
    // a gap of that kind.
    if (gap > review.largestSurplus.megawatts) review.largestSurplus = {h, gap};
    if (-gap > review.largestShortfall.megawatts) review.largestShortfall = {h, -gap};
  }
}

// The pass for hour h marks a breakdown in hour h + 1; the plant stopped during hour h.
std::vector<PlantBreakdown> FindBreakdowns(const core::DayState& day, int lastHour) {
  std::vector<PlantBreakdown> breakdowns;
  // Stops one hour short because it looks at h + 1. A plant flagged from hour 8 on is reported
  // once, with hour 7.
  for (int h = 0; h < lastHour; ++h) {
    for (int p = 1; p <= core::kPlants; ++p) {
      if (day.outOfService[h + 1][p] && !day.outOfService[h][p]) {
        breakdowns.push_back({platform::Cp437ToUtf8(day.plantCode[p].View()), h});
      }
    }
  }
  return breakdowns;
}

}  // namespace

bool IsCompleteDay(const core::DayState& day) {
  return day.hour == core::kLastHour || day.plan[core::kLastHour][core::kLW] != 0;
}

bool IsNotBegun(const core::DayState& day) {
  return day.hour == 0 && !IsCompleteDay(day);
}

bool HoldsResults(const core::DayState& day) {
  return day.hour == core::kLastHour && day.plan[kPassHour][core::kLW] != 0;
}

DayReview ReviewDay(const core::DayState& day) {
  DayReview review;
  review.savedHour = day.hour;
  review.complete = IsCompleteDay(day);
  review.judgedHour = review.complete ? core::kLastHour : review.savedHour;
  review.figures = RecomputeResults(day, review.judgedHour);
  if (HoldsResults(day)) {
    const DayFigures stored = StoredResults(day);
    // Stored results that agree within the tolerance are dropped, so a filled storedDiffering
    // itself signals a difference.
    if (FiguresDiffer(stored, review.figures)) review.storedDiffering = stored;
  }
  FindLargestGaps(day, review.judgedHour, review);
  review.breakdowns = FindBreakdowns(day, review.judgedHour);
  return review;
}

}  // namespace evaluation
