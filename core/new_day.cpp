// The built-in day: the demand curve, the start values and the nine plants.
#include <string_view>

#include "common/cp437.h"
#include "core/day_rules.h"

namespace core {
namespace {

// One value for each hour 0 to 24; SetUpNewDay copies them as the base that VaryDemand then works
// on.
constexpr std::array<double, kLastHour + 1> kDemandCurve = {
    1170, 1186, 1101, 1109, 1054, 1303, 1403, 2305, 2469, 2222, 2353, 2495, 2402,
    1753, 1966, 2007, 2058, 2180, 2085, 1909, 1805, 1853, 1705, 1502, 1401};

struct PlantData {
  std::string_view code;
  std::int16_t maxPower;
  std::int16_t costPerKwh;
  std::int16_t startUpCost;
  std::uint8_t startUpTime;
  std::int16_t startUpLeft;
  // Becomes both output and plan of hour 0.
  double outputAtStart;
  std::string_view text1;  // UTF-8; held in code page 437 in the record
  std::string_view text2;
  std::string_view text3;
};

// Rows follow the plant indices kPS to kLW, so plant p is row p - 1; reordering them would give
// plants each other's data. KE starts with startUpLeft 0 and delivers 1100 from hour 0, while GA
// to K3 still have their full start-up time ahead.
constexpr std::array<PlantData, kPlants> kPlantTable = {{
    {"PS", 600, 0, 0, 0, 0, 0, "Pumpspeicherwerk: 6 Maschinensätze, ",
     "Abgabe stufenlos, Pumpen 6x(-70) MW ", "       0-----------1/2-----------1/1"},
    {"GT", 300, 40, 0, 0, 0, 0, "Gasturbinenkraftwerk:  6x50 MW,     ",
     "hohe Betriebskosten: 40 GE pro kWh, ", "Anlaufzeit etwa 2 bis 5 Minuten     "},
    {"GA", 300, 35, 3500, 2, 2, 0, "Gaskraftwerk:", "nutzt Erdgas, 35 GE pro kWh", " "},
    {"OE", 300, 32, 3500, 2, 2, 0, "Oelkraftwerk:", "nutzt Schweroel, 32 GE pro kWh", " "},
    {"K1", 300, 20, 3500, 2, 2, 0, "Kohlekraftwerk:", "nutzt Importkohle, 20 GE pro kWh,",
     "mit Rauchgasentschwefelung"},
    {"K2", 600, 30, 3500, 3, 3, 0, "Kohlekraftwerk: nutzt heimische", "Steinkohle, 30 GE pro kWh,",
     "mit Rauchgasentschwefelung"},
    {"K3", 600, 28, 7500, 3, 3, 0, "Kohlekraftwerk: nutzt heimische",
     "Steinkohle, 28 GE pro kWh, altes", "Kraftwerk ohne Rauchgasentschwefelung"},
    {"KE", 1200, 10, 7500, 3, 0, 1100, "Kernkraftwerk:", "nutzt Uran, 10 GE pro kWh ", " "},
    {"LW", 40, 0, 0, 0, 0, 40, "Laufwasserkraftwerk:", "Kraftwerksleistung ist nicht regel-",
     "bar, abhängig vom Wasserstand"},
}};

}  // namespace

// Resets the hour-0 entries from which the hour passes go on, and lays down the whole demand
// curve. SetUpDay calls it before VaryDemand, since it overwrites any varied demand; the plants'
// own values come from SetUpPlants.
void SetUpNewDay(DayState& day) {
  day.hour = 0;
  // Half of a full reservoir: one hour of PS at full output.
  day.storageLevel[0] = 1.0;
  day.obligationLeft = 3000.0;
  for (int p = 0; p <= kPlants; ++p) {
    day.outOfService[0][p] = false;
    day.autoActive[0][p] = false;
    day.autoSet[0][p] = false;
  }
  for (int h = 0; h <= kLastHour; ++h) {
    // BalanceHour writes to this element when no plant regulates, so it is cleared for the whole
    // day.
    day.output[h][0] = 0.0;
    day.breakdownHour[h] = false;
  }
  day.message.Assign("                   ");
  day.introShown = false;
  day.obligationMet = false;
  day.autoPlantUsed = 0;
  day.autoCodeActive[0].Assign("  ");
  day.autoCodeSet[0].Assign(" ");
  day.autoMinActive[0] = 0.0;
  day.autoMinSet[0] = 0.0;
  day.autoMaxActive[0] = 0.0;
  day.autoMaxSet[0] = 0.0;
  // 0 stands for no regulating plant.
  day.autoPlant = 0;
  // The value for hour 0 is provisional: BalanceHourZero replaces it with the total output of that
  // hour, 1140 with the built-in plants (KE 1100, LW 40).
  for (int h = 0; h <= kLastHour; ++h) day.demand[h] = kDemandCurve[h];
}

void SetUpPlants(DayState& day) {
  for (int p = 1; p <= kPlants; ++p) {
    const PlantData& plant = kPlantTable[p - 1];
    day.maxPower[p] = plant.maxPower;
    day.output[0][p] = plant.outputAtStart;
    day.startUpLeft[p] = plant.startUpLeft;
    day.startUpTime[p] = plant.startUpTime;
    // Converted before Assign because its limit of 40 counts bytes, and an umlaut takes two in
    // UTF-8 but one in code page 437.
    day.plantText1[p].Assign(platform::Cp437(plant.text1));
    day.plantText2[p].Assign(platform::Cp437(plant.text2));
    day.plantText3[p].Assign(platform::Cp437(plant.text3));
    day.startUpCost[p] = plant.startUpCost;
    day.costPerKwh[p] = plant.costPerKwh;
    day.plantCode[p].Assign(plant.code);
  }
  // RunHourPass carries plan forward from hour to hour, so KE keeps its 1100 until something
  // changes it. Equal plan and output also keep ComputeDayResults from charging a start-up in hour
  // 0.
  for (int p = 1; p <= kPlants; ++p) day.plan[0][p] = day.output[0][p];
}

}  // namespace core
