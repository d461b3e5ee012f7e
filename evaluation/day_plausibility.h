// Whether a decoded day is one that the simulator can produce: every value within the limits
// that its rules give (the plants' outputs and plans, the demand curve and its variation, the
// run-of-river output, the reservoir, the regulation, the flags and the results), and the plant
// tables the built-in ones. A day file comes from anywhere; one flipped bit of a real can make a
// demand of 10^38 MW, which no report may take as it is.
#pragma once

#include <string>

#include "core/day_state.h"

namespace evaluation {

// The reason given for a day whose plant tables differ from the built-in ones.
inline constexpr const char* kEditedTables = "veränderte Kosten-Tabellen";

// Empty when every value of the day lies within what the simulator produces; otherwise the first
// value that does not, in German, naming the field and the hour: "Abnahme 1,7·10³⁸ MW in
// Stunde 5 liegt außerhalb dessen, was der Simulator erzeugt". The plant tables are not looked
// at here (see HasBuiltInTables); the limits are those of the built-in plants.
std::string CheckDayPlausibility(const core::DayState& day);

// True when the plants' maximum outputs, costs per kWh, start-up costs and start-up times are
// the built-in ones.
bool HasBuiltInTables(const core::DayState& day);

// Empty for built-in tables; else kEditedTables and the first value that differs:
// "veränderte Kosten-Tabellen: Kosten je kWh von K1 1 statt 20".
std::string EditedTablesText(const core::DayState& day);

}  // namespace evaluation
