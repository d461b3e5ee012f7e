/*
 * Judges a decoded day against ranges worked out from the simulator's own rules. WorkOutLimits
 * derives them from the measured rule figures and a few core operations, and TheLimits keeps the
 * one result that the checks share. CheckDayPlausibility goes through the hours, then the texts,
 * then the values kept once per day, and returns the first reason it meets; an empty string means
 * that nothing was found. Comparing the plant tables is a separate path through
 * FirstTableDifference, so a caller that wants both answers has to ask for both.
 */
#include "evaluation/day_plausibility.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/cp437.h"
#include "core/day_rules.h"
#include "evaluation/number_format.h"
#include "evaluation/rule_figures.h"

namespace evaluation {
namespace {

// The file keeps reals to 39 bits of fraction; a value this near a limit lies on it.
constexpr double kSlack = 1e-6;

// A closed interval whose limits are widened by a slack that grows with the value: 1e-6 up to a
// magnitude of 1, and 0.001 at 1000, so 1000.0005 still lies within a high of 1000. A NaN lies in
// no range, because both comparisons fail.
struct Range {
  double low = 0;
  double high = 0;
  bool Holds(double value) const {
    const double slack = kSlack * std::max(1.0, std::fabs(value));
    return value >= low - slack && value <= high + slack;
  }
};

// BreakDown needs a sound output; this one keeps the breakdowns that are played through for their
// texts from being heard.
class SilentSound final : public core::SoundOutput {
 public:
  void NoSound() override {}
  void PlaySweep(const platform::ToneSweep&) override {}
};

// What the rules let the simulator produce, worked out once from the built-in day and the
// core's own operations.
struct Limits {
  core::DayState builtIn;     // the built-in plants and demand curve, before the variation
  core::DayState brokenDown;  // every plant's texts as a breakdown leaves them
  core::HourArray<Range> demand{};
  core::PlantArray<Range> running{};  // output and plan of a plant above 0 (PS: below as well)
  core::PlantArray<bool> regulates{};
  Range river;       // LW's output from hour 1 on
  Range total;       // the sum of all outputs
  Range level;       // the reservoir
  Range regulation;  // the bounds of the regulation
  Range entry;       // a checked entry
  Range gap;         // the balance's working value
  Range cost, surplus, shortfall, totalDemand;
};

// Each hour's demand varies twice by at most ±5 % (factor 1 + 0.05 × (r2 − r1), r in [0, 1)).
Range VariedDemand(double base) {
  // The factor is applied twice, so the extremes are squares: a base of 100 MW gives 90.25 to
  // 110.25 MW.
  constexpr double kOnce = 0.05;
  return {base * (1 - kOnce) * (1 - kOnce), base * (1 + kOnce) * (1 + kOnce)};
}

Limits WorkOutLimits() {
  const RuleFigures figures = MeasureRuleFigures();
  Limits limits;
  limits.builtIn = figures.newDay;
  limits.brokenDown = figures.newDay;
  SilentSound sound;
  for (int p = core::kGT; p <= core::kKE; ++p) {
    // BreakDown acts on the plant that plantIndex names. PS and LW are left out of the loop, so
    // their texts stay the built-in ones in this copy too.
    limits.brokenDown.plantIndex = static_cast<std::int16_t>(p);
    core::BreakDown(limits.brokenDown, sound);
  }
  core::DayState started = figures.newDay;
  core::BalanceHourZero(started);
  // Hour 0 gets a range of a single point, the demand that BalanceHourZero leaves, without the
  // variation of the later hours.
  limits.demand[0] = {started.demand[0], started.demand[0]};
  double mostDemand = 0;
  for (int k = 1; k <= core::kLastHour; ++k) {
    limits.demand[k] = VariedDemand(figures.newDay.demand[k]);
    mostDemand = std::max(mostDemand, limits.demand[k].high);
  }
  limits.demand[core::kLastHour + 1] = {0, 0};  // no pass reads or writes it
  double mostOutput = 0;
  double leastOutput = 0;
  double mostRegulation = 0;
  double mostHourCost = 0;
  // LW is not part of this loop: its range is set further down, and its `regulates` entry keeps
  // the initial false.
  for (int p = core::kPS; p <= core::kKE; ++p) {
    const PlantLimits& plant = figures.limits[p];
    double low = plant.lowest;
    double high = plant.highest;
    limits.regulates[p] = plant.canRegulate;
    if (plant.canRegulate) {
      // A regulating plant moves between its regulation bounds, so these may widen the range in
      // either direction.
      low = std::min(low, plant.regulationLow);
      high = std::max(high, plant.regulationHigh);
      mostRegulation = std::max(mostRegulation, plant.regulationHigh);
    }
    // PS delivers any part of its range when it regulates or its reservoir runs dry.
    if (plant.mostPumping < 0) low = plant.mostPumping;
    limits.running[p] = {low, high};
    mostOutput += high;
    // A plant can stand still, so its lowest positive output does not raise the least total; only
    // pumping, a negative low, pulls it below 0.
    leastOutput += std::min(0.0, low);
    // An hour counts either as delivering or as starting, whichever is dearer. With 5 per MW at
    // 100 MW plus 20, against a start of 600, the hour counts 600.
    mostHourCost +=
        std::max(figures.costPerMw[p] * high + figures.deliveringCost[p], figures.startingCost[p]);
  }
  const double most = figures.newDay.maxPower[core::kLW];
  // The output falls as the random draw rises. The draw lies in [0, 1), so the lowest output comes
  // from the largest double below 1 and the highest from 0.
  limits.river = {core::RiverOutput(most, std::nextafter(1.0, 0.0)), core::RiverOutput(most, 0)};
  limits.running[core::kLW] = limits.river;
  mostOutput += limits.river.high;
  limits.total = {leastOutput, mostOutput};
  limits.level = {0, figures.fullLevel};
  limits.regulation = {0, mostRegulation};
  limits.entry = {leastOutput, mostOutput};
  // The lower end is full output plus the largest regulation bound with no demand against it. The
  // upper end is the highest demand plus full pumping, as leastOutput is 0 or negative.
  limits.gap = {-(mostOutput + mostRegulation), mostDemand - leastOutput};
  // Hours 0 to 24 make 25 hours. The day's sums are bounded by taking the worst hour that many
  // times, which is generous but needs no knowledge of how the hours depend on each other.
  constexpr int kHours = core::kLastHour + 1;
  limits.cost = {0, kHours * mostHourCost};
  limits.surplus = {0, kHours * mostOutput * figures.surplusWeight};
  limits.shortfall = {0, kHours * (mostDemand - leastOutput) * figures.shortfallWeight};
  limits.totalDemand = {0, kHours * mostDemand};
  return limits;
}

const Limits& TheLimits() {
  // Worked out on the first call and kept; the language makes this initialisation happen once even
  // when threads call at the same time.
  static const Limits limits = WorkOutLimits();
  return limits;
}

const char kOutside[] = " liegt außerhalb dessen, was der Simulator erzeugt";

std::string CodeOf(const core::DayState& day, int p) {
  return platform::Cp437ToUtf8(day.plantCode[p].View());
}

std::string AtHour(int k) {
  return " in Stunde " + std::to_string(k);
}

std::string Outside(const std::string& field, double value, const std::string& unit,
                    const std::string& where) {
  return field + " " + ReadableNumber(value) + unit + where + kOutside;
}

// A plant's output or plan: 0, or a value it can run at.
bool PlantValueHolds(const Limits& limits, int p, double value) {
  // The 0 needs its own test because a range can start above it: for a plant that runs from 20 to
  // 100 MW, 0 holds and 10 does not.
  return value == 0 || limits.running[p].Holds(value);
}

std::string CheckHourValues(const core::DayState& day, const Limits& limits, int k) {
  const std::string where = AtHour(k);
  if (!limits.demand[k].Holds(day.demand[k])) {
    return Outside("Abnahme", day.demand[k], " MW", where);
  }
  if (!limits.total.Holds(day.totalOutput[k])) {
    return Outside("Gesamt-Leistung", day.totalOutput[k], " MW", where);
  }
  if (!limits.level.Holds(day.storageLevel[k])) {
    return Outside("Speicherstand", day.storageLevel[k], "", where);
  }
  // The name travels with its value so that one loop can check the four bounds and still say which
  // of them failed.
  const std::pair<const char*, double> bounds[] = {
      {"untere Regelgrenze", day.autoMinActive[k]},
      {"obere Regelgrenze", day.autoMaxActive[k]},
      {"gewählte untere Regelgrenze", day.autoMinSet[k]},
      {"gewählte obere Regelgrenze", day.autoMaxSet[k]}};
  for (const auto& [field, value] : bounds) {
    if (!limits.regulation.Holds(value)) return Outside(field, value, " MW", where);
  }
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    const std::string plant = " von " + CodeOf(limits.builtIn, p);
    const double output = day.output[k][p];
    // LW delivers in every hour that a pass has filled.
    const bool river = p == core::kLW && k >= 1 && k <= day.hour;
    // In the hours that a pass has filled, an LW output of 0 is refused. In hour 0 and after the
    // saved hour LW is judged like the others, where 0 also holds.
    if (river ? !limits.river.Holds(output) : !PlantValueHolds(limits, p, output)) {
      return Outside("Leistung" + plant, output, " MW", where);
    }
    const double plan = day.plan[k][p];
    // LW's plan has no values in between: it is 0 or exactly the built-in maximum power, compared
    // without slack.
    const bool planHolds = p == core::kLW ? plan == 0 || plan == limits.builtIn.maxPower[p]
                                          : PlantValueHolds(limits, p, plan);
    if (!planHolds) return Outside("geplante Leistung" + plant, plan, " MW", where);
  }
  return "";
}

// A flag that the rules never set for the plant: a breakdown for PS or LW, or for any plant in
// hour 0; a regulation for GT, KE or LW, or two regulating plants in one hour.
std::string CheckFlags(const core::DayState& day, const Limits& limits, int k) {
  // Active and set regulation are counted apart, so one plant may regulate now while another one
  // is chosen; two of the same kind in one hour are refused.
  int regulatingActive = 0;
  int regulatingSet = 0;
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    const std::string plant = CodeOf(limits.builtIn, p);
    const bool canBreak = p >= core::kGT && p <= core::kKE && k >= 1;
    if (day.outOfService[k][p] && !canBreak) {
      return "Störfall von " + plant + AtHour(k) + kOutside;
    }
    if ((day.autoActive[k][p] || day.autoSet[k][p]) && !limits.regulates[p]) {
      return "Regelung durch " + plant + AtHour(k) + kOutside;
    }
    regulatingActive += day.autoActive[k][p] ? 1 : 0;
    regulatingSet += day.autoSet[k][p] ? 1 : 0;
  }
  if (regulatingActive > 1 || regulatingSet > 1) {
    return "mehr als ein Regelkraftwerk" + AtHour(k) + kOutside;
  }
  return "";
}

bool IsRegulationCode(std::string_view code, const Limits& limits) {
  // An empty or blank code means that no plant regulates. Otherwise the code has to equal the
  // first two bytes of a regulating plant's code, compared in the record's own encoding and not as
  // UTF-8.
  if (code.empty() || code == " " || code == "  ") return true;
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    if (limits.regulates[p] && code == limits.builtIn.plantCode[p].View().substr(0, 2)) return true;
  }
  return false;
}

std::string CheckTexts(const core::DayState& day, const Limits& limits) {
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    // The bytes behind a string's length carry no meaning.
    if (day.plantCode[p].View() != limits.builtIn.plantCode[p].View()) {
      return "Kraftwerkskürzel " + std::to_string(p) + kOutside;
    }
    // The three lines have to come from the same state. A first line as built in with a second
    // line as after a breakdown matches neither, and is refused.
    const auto same = [&](const core::DayState& texts) {
      return day.plantText1[p].View() == texts.plantText1[p].View() &&
             day.plantText2[p].View() == texts.plantText2[p].View() &&
             day.plantText3[p].View() == texts.plantText3[p].View();
    };
    if (!same(limits.builtIn) && !same(limits.brokenDown)) {
      return "Beschreibung von " + CodeOf(limits.builtIn, p) + kOutside;
    }
  }
  for (int k = 0; k < core::kHourSlots; ++k) {
    if (!IsRegulationCode(day.autoCodeActive[k].View(), limits) ||
        !IsRegulationCode(day.autoCodeSet[k].View(), limits)) {
      return "Kürzel des Regelkraftwerks" + AtHour(k) + kOutside;
    }
  }
  return "";
}

std::string CheckDayValues(const core::DayState& day, const Limits& limits) {
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    // The hours left of a start-up count from the plant's built-in start-up time, so they lie
    // between 0 and that time.
    const int left = day.startUpLeft[p];
    if (left < 0 || left > limits.builtIn.startUpTime[p]) {
      return "Anlaufzeit von " + CodeOf(limits.builtIn, p) + " " + std::to_string(left) +
             " Stunden" + kOutside;
    }
  }
  // The built-in amount is the upper limit: what is left of the obligation may not exceed what the
  // day starts with.
  const Range obligation{0, limits.builtIn.obligationLeft};
  const std::pair<const char*, std::pair<double, Range>> values[] = {
      {"Pflichtmenge", {day.obligationLeft, obligation}},
      {"eingegebener Wert", {day.entryValue, limits.entry}},
      {"Regelabweichung", {day.balanceGap, limits.gap}},
      {"gespeicherte Kosten", {day.totalCost, limits.cost}},
      {"gespeicherte Gesamtabnahme", {day.totalDemand, limits.totalDemand}},
      {"gespeicherte Überdeckung", {day.surplusPenalty, limits.surplus}},
      {"gespeicherte Unterdeckung", {day.shortfallPenalty, limits.shortfall}},
  };
  // The values are reported without a unit, because the list mixes power, energy and cost.
  for (const auto& [field, check] : values) {
    if (!check.second.Holds(check.first)) return Outside(field, check.first, "", "");
  }
  return "";
}

// Compares plant by plant, and within a plant table by table, so the difference named is that of
// the lowest plant number. The values are whole numbers and have to be equal; no value returned
// means that the tables agree.
std::optional<std::string> FirstTableDifference(const core::DayState& day) {
  const core::DayState& builtIn = TheLimits().builtIn;
  for (int p = core::kPS; p <= core::kPlants; ++p) {
    const std::pair<const char*, std::pair<int, int>> tables[] = {
        {"maximale Leistung", {day.maxPower[p], builtIn.maxPower[p]}},
        {"Kosten je kWh", {day.costPerKwh[p], builtIn.costPerKwh[p]}},
        {"Anfahrkosten", {day.startUpCost[p], builtIn.startUpCost[p]}},
        {"Anlaufdauer", {day.startUpTime[p], builtIn.startUpTime[p]}},
    };
    for (const auto& [field, values] : tables) {
      if (values.first != values.second) {
        return std::string(field) + " von " + CodeOf(builtIn, p) + " " +
               std::to_string(values.first) + " statt " + std::to_string(values.second);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string CheckDayPlausibility(const core::DayState& day) {
  const Limits& limits = TheLimits();
  // Going hour by hour makes the reason name the earliest faulty hour, with a wrong value named
  // before a wrong flag of the same hour. Slots after the saved hour are checked as well.
  for (int k = 0; k < core::kHourSlots; ++k) {
    if (std::string why = CheckHourValues(day, limits, k); !why.empty()) return why;
    if (std::string why = CheckFlags(day, limits, k); !why.empty()) return why;
  }
  if (std::string why = CheckTexts(day, limits); !why.empty()) return why;
  return CheckDayValues(day, limits);
}

bool HasBuiltInTables(const core::DayState& day) {
  return !FirstTableDifference(day);
}

std::string EditedTablesText(const core::DayState& day) {
  const std::optional<std::string> difference = FirstTableDifference(day);
  return difference ? std::string(kEditedTables) + ": " + *difference : "";
}

}  // namespace evaluation
