/*
 * Checks the two functions that prepare a day before its first hour: SetUpPlants for the plant
 * data and SetUpNewDay for the remaining start values and the demand curve. Each test first puts
 * odd values into the day, calls one function and then compares both what must be overwritten and
 * what must be left alone. The two are tested separately, so neither result leans on the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "core/day_rules.h"

namespace {

using core::DayState;

// The nine plants of the built-in day, texts in UTF-8 with their trailing blanks.
TEST(SetUpPlants, WritesTheBuiltInPlants) {
  const struct {
    const char* code;
    int maxPower;
    int costPerKwh;
    int startUpCost;
    int startUpTime;
    int startUpLeft;
    double output;
    const char* text1;
    const char* text2;
    const char* text3;
  } plants[] = {
      {"PS", 600, 0, 0, 0, 0, 0, "Pumpspeicherwerk: 6 Maschinensätze, ",
       "Abgabe stufenlos, Pumpen 6x(-70) MW ", "       0-----------1/2-----------1/1"},
      {"GT", 300, 40, 0, 0, 0, 0, "Gasturbinenkraftwerk:  6x50 MW,     ",
       "hohe Betriebskosten: 40 GE pro kWh, ", "Anlaufzeit etwa 2 bis 5 Minuten     "},
      {"GA", 300, 35, 3500, 2, 2, 0, "Gaskraftwerk:", "nutzt Erdgas, 35 GE pro kWh", " "},
      {"OE", 300, 32, 3500, 2, 2, 0, "Oelkraftwerk:", "nutzt Schweroel, 32 GE pro kWh", " "},
      {"K1", 300, 20, 3500, 2, 2, 0, "Kohlekraftwerk:", "nutzt Importkohle, 20 GE pro kWh,",
       "mit Rauchgasentschwefelung"},
      {"K2", 600, 30, 3500, 3, 3, 0, "Kohlekraftwerk: nutzt heimische",
       "Steinkohle, 30 GE pro kWh,", "mit Rauchgasentschwefelung"},
      {"K3", 600, 28, 7500, 3, 3, 0, "Kohlekraftwerk: nutzt heimische",
       "Steinkohle, 28 GE pro kWh, altes", "Kraftwerk ohne Rauchgasentschwefelung"},
      {"KE", 1200, 10, 7500, 3, 0, 1100, "Kernkraftwerk:", "nutzt Uran, 10 GE pro kWh ", " "},
      {"LW", 40, 0, 0, 0, 0, 40, "Laufwasserkraftwerk:", "Kraftwerksleistung ist nicht regel-",
       "bar, abhängig vom Wasserstand"},
  };
  DayState day{};
  day.plan[1][core::kK1] = 77;  // other hours and element 0 are left as they are
  day.output[0][0] = 5;
  day.maxPower[0] = 9;
  core::SetUpPlants(day);
  // Plants count from 1 and the table from 0, hence row p - 1 for plant p. The rows must stay in
  // the order of the plant numbers.
  for (int p = 1; p <= core::kPlants; ++p) {
    const auto& plant = plants[p - 1];
    EXPECT_EQ(day.plantCode[p].View(), plant.code) << p;
    EXPECT_EQ(day.maxPower[p], plant.maxPower) << plant.code;
    EXPECT_EQ(day.costPerKwh[p], plant.costPerKwh) << plant.code;
    EXPECT_EQ(day.startUpCost[p], plant.startUpCost) << plant.code;
    EXPECT_EQ(day.startUpTime[p], plant.startUpTime) << plant.code;
    // A cold plant has its whole start-up time left, such as 3 of 3 for K2. KE already delivers
    // 1100 at hour 0, so it has 0 left of its 3.
    EXPECT_EQ(day.startUpLeft[p], plant.startUpLeft) << plant.code;
    EXPECT_EQ(day.output[0][p], plant.output) << plant.code;
    // The table has one column for both, because a plant starts the day delivering exactly its
    // plan.
    EXPECT_EQ(day.plan[0][p], plant.output) << plant.code;
    // The day holds its texts in code page 437, where an umlaut is one byte rather than the two of
    // UTF-8, so the expected text is converted before comparing. Trailing blanks count.
    EXPECT_EQ(day.plantText1[p].View(), platform::Cp437(plant.text1)) << plant.code;
    EXPECT_EQ(day.plantText2[p].View(), platform::Cp437(plant.text2)) << plant.code;
    EXPECT_EQ(day.plantText3[p].View(), platform::Cp437(plant.text3)) << plant.code;
  }
  EXPECT_EQ(day.plan[1][core::kK1], 77);
  EXPECT_EQ(day.output[0][0], 5);
  EXPECT_EQ(day.maxPower[0], 9);
  EXPECT_EQ(day.plan[0][0], 0);
}

// The start values that belong to no plant; hours after 0 keep what they held.
TEST(SetUpNewDay, WritesTheStartValues) {
  DayState day{};
  // Most of these values differ from the start values, so a field that is not reset shows up. The
  // marks at hour 3 and element 25 and the level of hour 1 test the opposite: they must survive.
  day.hour = 17;
  day.autoPlant = core::kGA;
  day.autoPlantUsed = core::kGA;
  day.introShown = true;
  day.obligationMet = true;
  day.outOfService[0][core::kOE] = true;
  day.autoActive[0][core::kGA] = true;
  day.autoSet[0][core::kGA] = true;
  day.outOfService[3][core::kOE] = true;
  day.breakdownHour[24] = true;
  day.breakdownHour[25] = true;
  day.output[24][0] = 8;
  day.autoMinActive[0] = 100;
  day.autoMaxSet[0] = 300;
  day.storageLevel[1] = 0.5;
  core::SetUpNewDay(day);
  EXPECT_EQ(day.hour, 0);
  EXPECT_EQ(day.storageLevel[0], 1.0);
  EXPECT_EQ(day.obligationLeft, 3000.0);
  EXPECT_EQ(day.message.View(), std::string(19, ' '));
  EXPECT_FALSE(day.introShown);
  EXPECT_FALSE(day.obligationMet);
  EXPECT_EQ(day.autoPlantUsed, 0);
  EXPECT_EQ(day.autoPlant, 0);
  EXPECT_EQ(day.autoCodeActive[0].View(), "  ");
  // One blank here, but two for the code in force; the comparison includes the length.
  EXPECT_EQ(day.autoCodeSet[0].View(), " ");
  EXPECT_EQ(day.autoMinActive[0], 0);
  EXPECT_EQ(day.autoMaxSet[0], 0);
  EXPECT_FALSE(day.outOfService[0][core::kOE]);
  EXPECT_FALSE(day.autoActive[0][core::kGA]);
  EXPECT_FALSE(day.autoSet[0][core::kGA]);
  // Breakdown hours are cleared up to hour 24, unlike outOfService, where only hour 0 is seen to
  // be reset.
  EXPECT_FALSE(day.breakdownHour[24]);
  EXPECT_EQ(day.output[24][0], 0);
  EXPECT_TRUE(day.breakdownHour[25]);
  EXPECT_TRUE(day.outOfService[3][core::kOE]);
  EXPECT_EQ(day.storageLevel[1], 0.5);
  const double curve[] = {1170, 1186, 1101, 1109, 1054, 1303, 1403, 2305, 2469,
                          2222, 2353, 2495, 2402, 1753, 1966, 2007, 2058, 2180,
                          2085, 1909, 1805, 1853, 1705, 1502, 1401};
  for (int h = 0; h <= core::kLastHour; ++h) EXPECT_EQ(day.demand[h], curve[h]) << h;
  // The curve has 25 values, for hours 0 to 24; element 25 keeps the 0 of the empty day.
  EXPECT_EQ(day.demand[25], 0);
}

}  // namespace
