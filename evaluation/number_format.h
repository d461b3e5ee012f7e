// Numbers as the reports write them: German with blanks between groups of three digits and a
// decimal comma for reading, or without groups for spreadsheets.
#pragma once

#include <string>

namespace evaluation {

enum class DecimalMark { kComma, kPoint };

// Rounded to `decimals` places, halves away from zero: "1 234 567", "-12,5".
std::string GermanNumber(double value, int decimals = 0);

// Without groups: "1234567,5" or "1234567.5".
std::string PlainNumber(double value, int decimals, DecimalMark mark);

// A signed percentage with one decimal: "+3,2 %", "0,0 %", "-1,5 %".
std::string GermanPercent(double percent);

}  // namespace evaluation
