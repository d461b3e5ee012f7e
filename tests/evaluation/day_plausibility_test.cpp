// Days that decode but hold values the simulator never makes are refused with the field and the
// hour; every day that the rules play passes, saved at any hour.
#include "evaluation/day_plausibility.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/evaluation/played_days.h"

namespace {

// The day as a file gives it back: through the 6-byte reals.
core::DayState ThroughFile(const core::DayState& day) {
  core::DayState decoded;
  // EXPECT and not ASSERT, since ASSERT_TRUE returns without a value and can't be used in a
  // function that returns one.
  EXPECT_TRUE(core::DecodeDayState(core::EncodeDayState(day), decoded));
  return decoded;
}

// Guards against refusing honest days: six seeds at each hour a day can be saved at, half of the
// seeds with breakdowns. A limit drawn too tightly in the check shows up here.
TEST(DayPlausibility, EveryPlayedDayPassesAtEveryHour) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    for (int hour = 0; hour <= core::kLastHour; ++hour) {
      // Some days with breakdowns of a running and of a cold plant.
      const std::vector<std::pair<int, int>> breakdowns =
          seed % 2 == 0 ? std::vector<std::pair<int, int>>{{3, core::kKE}, {9, core::kK3}}
                        : std::vector<std::pair<int, int>>{};
      // The trip through the file format matters, because its reals round the values a little and
      // the check has to accept the rounded ones too.
      const core::DayState day = ThroughFile(evaluation_test::PlayDay(seed, hour, breakdowns).day);
      EXPECT_EQ(evaluation::CheckDayPlausibility(day), "") << "seed " << seed << " hour " << hour;
      EXPECT_TRUE(evaluation::HasBuiltInTables(day));
    }
  }
}

// One way to spoil a valid day, paired with the beginning of the refusal it must cause.
struct Broken {
  const char* reason;  // the start of the refusal
  std::function<void(core::DayState&)> change;
};

TEST(DayPlausibility, AValueBeyondTheRulesIsRefusedWithFieldAndHour) {
  // Each change touches one field or one rule. Several values lie close to what is allowed: LW is
  // refused at 41 and at 39 MW. Reasons that break off early end with a space, so that "Stunde 2 "
  // can't be satisfied by hour 25.
  const Broken cases[] = {
      {"Abnahme 1,7·10³⁸ MW in Stunde 5 liegt außerhalb dessen, was der Simulator erzeugt",
       [](core::DayState& d) { d.demand[5] = 1.7e38; }},
      {"Abnahme 2 800 MW in Stunde 8 ", [](core::DayState& d) { d.demand[8] = 2800; }},
      {"Abnahme 1 100 MW in Stunde 0 ", [](core::DayState& d) { d.demand[0] = 1100; }},
      {"Abnahme 5 MW in Stunde 25 ", [](core::DayState& d) { d.demand[25] = 5; }},
      {"Gesamt-Leistung 1,0·10¹² MW in Stunde 3 ",
       [](core::DayState& d) { d.totalOutput[3] = 1e12; }},
      {"Gesamt-Leistung -500 MW in Stunde 4 ", [](core::DayState& d) { d.totalOutput[4] = -500; }},
      {"Leistung von K1 50 MW in Stunde 7 ",
       [](core::DayState& d) { d.output[7][core::kK1] = 50; }},
      {"Leistung von KE 1 300 MW in Stunde 2 ",
       [](core::DayState& d) { d.output[2][core::kKE] = 1300; }},
      {"Leistung von LW 41 MW in Stunde 4 ",
       [](core::DayState& d) { d.output[4][core::kLW] = 41; }},
      {"Leistung von LW 0 MW in Stunde 6 ", [](core::DayState& d) { d.output[6][core::kLW] = 0; }},
      {"Leistung von PS -490 MW in Stunde 9 ",
       [](core::DayState& d) { d.output[9][core::kPS] = -490; }},
      {"geplante Leistung von GT 350 MW in Stunde 6 ",
       [](core::DayState& d) { d.plan[6][core::kGT] = 350; }},
      {"geplante Leistung von LW 39 MW in Stunde 6 ",
       [](core::DayState& d) { d.plan[6][core::kLW] = 39; }},
      {"Speicherstand 2,5 in Stunde 9 ", [](core::DayState& d) { d.storageLevel[9] = 2.5; }},
      {"Speicherstand -0,1 in Stunde 9 ", [](core::DayState& d) { d.storageLevel[9] = -0.1; }},
      {"obere Regelgrenze 900 MW in Stunde 3 ",
       [](core::DayState& d) { d.autoMaxActive[3] = 900; }},
      {"Störfall von PS in Stunde 5 ",
       [](core::DayState& d) { d.outOfService[5][core::kPS] = true; }},
      {"Störfall von K1 in Stunde 0 ",
       [](core::DayState& d) { d.outOfService[0][core::kK1] = true; }},
      {"Regelung durch KE in Stunde 5 ", [](core::DayState& d) { d.autoSet[5][core::kKE] = true; }},
      {"mehr als ein Regelkraftwerk in Stunde 5 ",
       [](core::DayState& d) {
         // Two plants regulate in the same hour. The expected refusal is about their number and
         // names neither plant, unlike the one for KE above.
         d.autoActive[5][core::kGA] = true;
         d.autoActive[5][core::kK1] = true;
       }},
      {"Kraftwerkskürzel 5 ", [](core::DayState& d) { d.plantCode[5].Assign("K\x1b[2J"); }},
      {"Beschreibung von OE ", [](core::DayState& d) { d.plantText2[4].Assign("=HYPERLINK()"); }},
      {"Kürzel des Regelkraftwerks in Stunde 4 ",
       [](core::DayState& d) { d.autoCodeSet[4].Assign("KE"); }},
      {"Anlaufzeit von K3 9 Stunden ", [](core::DayState& d) { d.startUpLeft[core::kK3] = 9; }},
      {"Pflichtmenge -1 ", [](core::DayState& d) { d.obligationLeft = -1; }},
      {"gespeicherte Kosten 1,0·10²⁰ ", [](core::DayState& d) { d.totalCost = 1e20; }},
      {"gespeicherte Unterdeckung -60 ", [](core::DayState& d) { d.shortfallPenalty = -60; }},
  };
  const core::DayState played = evaluation_test::PlayDay(11, core::kLastHour).day;
  // The starting day has to pass, or a refusal below could stem from the day itself and not from
  // the change.
  ASSERT_EQ(evaluation::CheckDayPlausibility(played), "");
  for (const Broken& broken : cases) {
    // A fresh copy for each case keeps the changes from piling up; otherwise an earlier fault
    // could be reported in place of the one under test.
    core::DayState day = played;
    broken.change(day);
    // The changed day goes through the file format as well, so each bad value is shown to survive
    // encoding and to reach the check. Even 1.7e38 still fits into a 6-byte real.
    const std::string reason = evaluation::CheckDayPlausibility(ThroughFile(day));
    // Beginning and end are compared separately, because the table gives most reasons only in part
    // while the closing words are the same for all of them.
    EXPECT_TRUE(reason.starts_with(broken.reason)) << broken.reason << "\n got: " << reason;
    EXPECT_TRUE(reason.ends_with("liegt außerhalb dessen, was der Simulator erzeugt")) << reason;
  }
}

// The text is empty for the built-in tables. Otherwise it names the table, the plant, the value
// found and the value expected, as in 1 instead of 20 for K1.
TEST(DayPlausibility, TablesOtherThanTheBuiltInOnesAreNamed) {
  core::DayState day = evaluation_test::PlayDay(3, core::kLastHour).day;
  EXPECT_EQ(evaluation::EditedTablesText(day), "");
  day.costPerKwh[core::kK1] = 1;
  EXPECT_FALSE(evaluation::HasBuiltInTables(day));
  EXPECT_EQ(evaluation::EditedTablesText(day),
            "veränderte Kosten-Tabellen: Kosten je kWh von K1 1 statt 20");
  // Edited tables are not a value out of range: the day is judged by the built-in ones.
  EXPECT_EQ(evaluation::CheckDayPlausibility(day), "");
  // A new day is used so that only the start-up time differs; the changed cost of K1 would
  // otherwise be part of the text.
  core::DayState faster = evaluation_test::PlayDay(3, core::kLastHour).day;
  faster.startUpTime[core::kK3] = 0;
  EXPECT_EQ(evaluation::EditedTablesText(faster),
            "veränderte Kosten-Tabellen: Anlaufdauer von K3 0 statt 3");
}

}  // namespace
