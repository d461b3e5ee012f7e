#include "evaluation/number_format.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace evaluation {
namespace {

struct Digits {
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // `decimals` digits
};

Digits Split(double value, int decimals) {
  const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
  std::string all = std::to_string(static_cast<std::uint64_t>(scaled));
  if (all.size() <= static_cast<std::size_t>(decimals)) {
    all.insert(0, static_cast<std::size_t>(decimals) + 1 - all.size(), '0');
  }
  Digits digits;
  digits.negative = value < 0 && scaled > 0;  // no "-0"
  digits.whole = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
  digits.fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
  return digits;
}

std::string Join(const Digits& digits, std::string_view whole, char mark) {
  std::string text = digits.negative ? "-" : "";
  text += whole;
  if (!digits.fraction.empty()) {
    text += mark;
    text += digits.fraction;
  }
  return text;
}

}  // namespace

std::string GermanNumber(double value, int decimals) {
  const Digits digits = Split(value, decimals);
  std::string grouped;
  const std::size_t length = digits.whole.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) grouped += ' ';
    grouped += digits.whole[i];
  }
  return Join(digits, grouped, ',');
}

std::string PlainNumber(double value, int decimals, DecimalMark mark) {
  const Digits digits = Split(value, decimals);
  return Join(digits, digits.whole, mark == DecimalMark::kComma ? ',' : '.');
}

std::string GermanPercent(double percent) {
  const std::string number = GermanNumber(percent, 1);
  const bool signed_ = number.starts_with('-') || number == "0,0";
  return (signed_ ? "" : "+") + number + " %";
}

}  // namespace evaluation
