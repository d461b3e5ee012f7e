// Numbers as the reports write them: German with blanks between groups of three digits and a
// decimal comma for reading, or without groups for spreadsheets.
#pragma once

#include <string>

namespace evaluation {

enum class DecimalMark { kComma, kPoint };

// Rounded to `decimals` places, halves away from zero: "1 234 567", "-12,5"; every digit of
// a number of any size.
std::string GermanNumber(double value, int decimals = 0);

// Without groups: "1234567,5" or "1234567.5".
std::string PlainNumber(double value, int decimals, DecimalMark mark);

// A signed percentage with one decimal: "+3,2 %", "0,0 %", "-1,5 %".
std::string GermanPercent(double percent);

// A value as a reason for a refused file quotes it: "1 140", "2,5", or beyond ten million
// (and below a thousandth) as "1,7·10³⁸".
std::string ReadableNumber(double value);

}  // namespace evaluation
