/*
 * Sets a pupil's day against the best plan, hour by hour and plant by plant, and puts the
 * costliest differences into at most three German sentences. MakeDebrief gathers figures, hours,
 * plants and sentences, while DebriefSentences goes straight to the sentences. Both build their
 * hours with HoursOf, which relies on PartOf to isolate one hour by clearing the rest of a copy
 * and recomputing it. SentenceFor then picks the kind of loss that weighs most and lets one of
 * three helpers name a single plant for it.
 */
#include "evaluation/debrief.h"

#include <algorithm>
#include <cmath>

#include "common/cp437.h"
#include "core/day_rules.h"
#include "evaluation/number_format.h"

namespace evaluation {
namespace {

// Below this an hour's difference is rounding, not a lesson.
constexpr double kWorthTelling = 0.5;

// The part of the day's results that hour k, and of it plant q alone (0: every plant), makes:
// the core's own results of a copy that keeps nothing else.
DayFigures PartOf(const core::DayState& day, int k, int q) {
  core::DayState part = day;
  for (int h = 0; h < core::kHourSlots; ++h) {
    if (h == k) continue;
    part.output[h].fill(0);
    part.plan[h].fill(0);
    part.totalOutput[h] = 0;
    part.demand[h] = 0;
  }
  // Total output and demand belong to the whole hour, not to a plant. Both are cleared so that the
  // hour shows no gap, and callers read only the cost of a single plant's part.
  if (q != 0) {
    for (int p = 1; p <= core::kPlants; ++p) {
      if (p == q) continue;
      part.output[k][p] = 0;
      part.plan[k][p] = 0;
    }
    part.totalOutput[k] = 0;
    part.demand[k] = 0;
  }
  // The day's cost is the built-in one, whatever tables a file holds (see RecomputeResults).
  return RecomputeResults(part, core::kLastHour);
}

HourFigures HourOf(const core::DayState& day, int k) {
  return {PartOf(day, k, 0), day.totalOutput[k]};
}

std::string CodeOf(const core::DayState& day, int p) {
  return platform::Cp437ToUtf8(day.plantCode[p].View());
}

std::string Mw(double value) {
  return GermanNumber(value) + " MW";
}

// The hour from which the best plan had the plant planned without a break up to hour h.
int PlannedSince(const core::DayState& best, int p, int h) {
  // Walks back while the hour before was planned as well. With a plan from hour 5 on and h = 9 the
  // result is 5; when hour h - 1 had no plan, it is h itself.
  int since = h;
  while (since > 0 && best.plan[since - 1][p] > 0) --since;
  return since;
}

// What the best plan delivered that the pupil's day lacked at hour h.
std::string WhatBestAdded(const core::DayState& pupil, const core::DayState& best, int h) {
  int plant = 0;
  // Starting at the threshold means that a plant has to differ by more than 0.5 MW to be named;
  // plant 0 stands for none, and of equal differences the lower plant number stays.
  double most = kWorthTelling;
  for (int p = 1; p <= core::kPlants; ++p) {
    const double more = best.output[h][p] - pupil.output[h][p];
    if (more > most) {
      most = more;
      plant = p;
    }
  }
  if (plant == 0) return "";
  const std::string code = CodeOf(best, plant);
  const double had = pupil.output[h][plant];
  const double gave = best.output[h][plant];
  // An earlier start explains the difference only where the pupil's plant delivered nothing. PS is
  // left out and gets the sentence with its output; so does a plant that the best plan had not
  // planned in the hour before.
  if (had <= 0 && plant != core::kPS) {
    const int since = PlannedSince(best, plant, h);
    if (since < h) {
      return "Der beste Plan hatte " + code + " schon um " + std::to_string(since) +
             " Uhr angefahren.";
    }
  }
  return "Der beste Plan ließ " + code + " mit " + Mw(gave) + " statt " + Mw(had) + " laufen.";
}

// What the best plan held back that the pupil's day delivered at hour h.
std::string WhatBestHeldBack(const core::DayState& pupil, const core::DayState& best, int h) {
  int plant = 0;
  double most = kWorthTelling;
  for (int p = 1; p <= core::kPlants; ++p) {
    const double less = pupil.output[h][p] - best.output[h][p];
    if (less > most) {
      most = less;
      plant = p;
    }
  }
  if (plant == 0) return "";
  const std::string code = CodeOf(best, plant);
  const double gave = best.output[h][plant];
  // Has to come before the test for 0 or less, which would describe a pumping PS as switched off.
  if (plant == core::kPS && gave < 0) {
    return "Der beste Plan pumpte mit " + code + " " + Mw(-gave) + " in den Speicher.";
  }
  if (gave <= 0) return "Der beste Plan ließ " + code + " um diese Zeit aus.";
  return "Der beste Plan fuhr " + code + " nur mit " + Mw(gave) + " statt " +
         Mw(pupil.output[h][plant]) + ".";
}

// The plant whose cost at hour h differs most against the best plan's.
std::string WhereCostDiffered(const core::DayState& pupil, const core::DayState& best, int h) {
  int plant = 0;
  double most = kWorthTelling;
  for (int p = 1; p <= core::kPlants; ++p) {
    // Only an extra cost on the pupil's side counts; a plant that was dearer in the best plan is
    // not named. Each call of PartOf copies and recomputes a whole day.
    const double more = PartOf(pupil, h, p).cost - PartOf(best, h, p).cost;
    if (more > most) {
      most = more;
      plant = p;
    }
  }
  if (plant == 0) return "";
  const std::string code = CodeOf(best, plant);
  // A cost without any output is told as a start that the best plan did not make in this hour.
  if (pupil.output[h][plant] == 0) {
    return "Der beste Plan fuhr " + code + " da noch nicht an.";
  }
  if (best.output[h][plant] <= 0) return "Der beste Plan kam ohne " + code + " aus.";
  return "Der beste Plan fuhr " + code + " mit " + Mw(best.output[h][plant]) + " statt " +
         Mw(pupil.output[h][plant]) + ".";
}

std::string SentenceFor(const core::DayState& pupil, const core::DayState& best,
                        const DebriefHour& hour) {
  const int h = hour.hour;
  const DayFigures& mine = hour.pupil.figures;
  const DayFigures& theirs = hour.best.figures;
  const double shortfall = mine.shortfall - theirs.shortfall;
  const double surplus = mine.surplus - theirs.surplus;
  const double cost = mine.cost - theirs.cost;
  const std::string at = "Um " + std::to_string(h) + " Uhr ";
  // Positive for too much output, negative for too little. The branches below also test its sign,
  // so that a sentence never gives a missing or surplus amount of the wrong sign.
  const double gap = pupil.totalOutput[h] - pupil.demand[h];
  std::string what;
  std::string instead;
  // On a tie shortfall goes before surplus, and surplus before cost. With differences of 30, 0 and
  // 12 and a negative gap, the sentence is about the shortfall.
  if (shortfall >= surplus && shortfall >= cost && gap < 0) {
    what = at + "fehlten " + Mw(-gap) + "; das kostete " + GermanNumber(mine.shortfall) + ".";
    instead = WhatBestAdded(pupil, best, h);
  } else if (surplus >= cost && gap > 0) {
    what = at + "wurden " + Mw(gap) + " zu viel geliefert; das kostete " +
           GermanNumber(mine.surplus) + ".";
    instead = WhatBestHeldBack(pupil, best, h);
  } else {
    what = at + "kosteten die Kraftwerke " + GermanNumber(mine.cost) + ", im besten Plan " +
           GermanNumber(theirs.cost) + ".";
    instead = WhereCostDiffered(pupil, best, h);
  }
  // No plant stood out by more than the threshold, so the sentence gives the hour's whole
  // difference instead.
  if (instead.empty()) {
    instead =
        "Der beste Plan kam in dieser Stunde " + GermanNumber(hour.Excess()) + " günstiger davon.";
  }
  return what + " " + instead;
}

std::vector<std::string> SentencesOf(const core::DayState& pupil, const core::DayState& best,
                                     const std::vector<DebriefHour>& hours) {
  // Points into `hours`, which therefore has to stay unchanged until the sentences are made.
  std::vector<const DebriefHour*> costliest;
  for (const DebriefHour& hour : hours) {
    if (hour.Excess() > kWorthTelling) costliest.push_back(&hour);
  }
  // The stable sort keeps the earlier hour first when two cost the same. The sentences follow the
  // size of the loss, not the time of day.
  std::stable_sort(
      costliest.begin(), costliest.end(),
      [](const DebriefHour* a, const DebriefHour* b) { return a->Excess() > b->Excess(); });
  if (costliest.size() > 3) costliest.resize(3);
  std::vector<std::string> sentences;
  for (const DebriefHour* hour : costliest) sentences.push_back(SentenceFor(pupil, best, *hour));
  return sentences;
}

std::vector<DebriefHour> HoursOf(const core::DayState& pupil, const core::DayState& best,
                                 int last) {
  std::vector<DebriefHour> hours;
  for (int k = 0; k <= last; ++k) hours.push_back({k, HourOf(pupil, k), HourOf(best, k)});
  return hours;
}

}  // namespace

Debrief MakeDebrief(const core::DayState& pupil, const core::DayState& best, int lastHour) {
  // Keeps the hour within the record: -1 becomes 0 and 30 becomes 24, so hour 0 is part of any
  // debrief.
  const int last = std::clamp(lastHour, 0, core::kLastHour);
  Debrief debrief;
  debrief.pupil = RecomputeResults(pupil, last);
  debrief.best = RecomputeResults(best, last);
  debrief.hours = HoursOf(pupil, best, last);
  for (int p = 1; p <= core::kPlants; ++p) {
    DebriefPlant plant;
    plant.plant = p;
    plant.code = CodeOf(best, p);
    for (int k = 0; k <= last; ++k) {
      // Pumping counts as 0, so PS's energy is what it delivered and is not reduced by what it
      // took in: 50 MW, then -30 MW, adds up to 50.
      plant.pupilEnergy += std::max(0.0, pupil.output[k][p]);
      plant.bestEnergy += std::max(0.0, best.output[k][p]);
      plant.pupilCost += PartOf(pupil, k, p).cost;
      plant.bestCost += PartOf(best, k, p).cost;
    }
    debrief.plants.push_back(plant);
  }
  debrief.sentences = SentencesOf(pupil, best, debrief.hours);
  return debrief;
}

std::vector<std::string> DebriefSentences(const core::DayState& pupil, const core::DayState& best,
                                          int lastHour) {
  // The same clamp as in MakeDebrief, so both give the same sentences for the same arguments.
  const int last = std::clamp(lastHour, 0, core::kLastHour);
  return SentencesOf(pupil, best, HoursOf(pupil, best, last));
}

}  // namespace evaluation
