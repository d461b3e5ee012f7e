#include "evaluation/number_format.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace evaluation {
namespace {

struct Digits {
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // `decimals` digits
};

// The digits of a whole, non-negative number of any size: a double from 2^53 on is whole, and
// "%.0f" writes every digit of it exactly.
std::string WholeDigits(double whole) {
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "0";
}

Digits Split(double value, int decimals) {
  constexpr double kAllWhole = 9007199254740992.0;  // 2^53: from here on every double is whole
  const double size = std::fabs(value);
  // A whole number this large is written as it is, with zeros behind the mark: scaling it would
  // change its last digits.
  std::string all = size >= kAllWhole
                        ? WholeDigits(size) + std::string(static_cast<std::size_t>(decimals), '0')
                        : WholeDigits(std::round(size * std::pow(10.0, decimals)));
  if (all.size() <= static_cast<std::size_t>(decimals)) {
    all.insert(0, static_cast<std::size_t>(decimals) + 1 - all.size(), '0');
  }
  Digits digits;
  digits.negative = value < 0 && all.find_first_not_of('0') != std::string::npos;  // no "-0"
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

std::string Superscript(int exponent) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = exponent < 0 ? "⁻" : "";
  const std::string plain = std::to_string(exponent < 0 ? -exponent : exponent);
  for (char c : plain) text += kDigits[c - '0'];
  return text;
}

}  // namespace

std::string GermanNumber(double value, int decimals) {
  if (std::isnan(value)) return "–";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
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
  if (!std::isfinite(value)) return "";
  const Digits digits = Split(value, decimals);
  return Join(digits, digits.whole, mark == DecimalMark::kComma ? ',' : '.');
}

std::string GermanPercent(double percent) {
  const std::string number = GermanNumber(percent, 1);
  const bool signed_ = number.starts_with('-') || number == "0,0";
  return (signed_ ? "" : "+") + number + " %";
}

std::string ReadableNumber(double value) {
  const double size = std::fabs(value);
  if (!std::isfinite(value) || size == 0 || (size >= 1e-3 && size < 1e7)) {
    // Whole numbers as they are; others with up to three decimals, trailing zeros dropped.
    std::string text = GermanNumber(value, 3);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with(',')) text.pop_back();
    return text == "-0" ? "0" : text;
  }
  int exponent = static_cast<int>(std::floor(std::log10(size)));
  double mantissa = std::round(size / std::pow(10.0, exponent) * 10) / 10;
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  }
  return (value < 0 ? "-" : "") + GermanNumber(mantissa, 1) + "·10" + Superscript(exponent);
}

}  // namespace evaluation
