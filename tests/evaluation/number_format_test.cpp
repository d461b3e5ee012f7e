/*
 * Pins down how the evaluation writes doubles as text for readers, for spreadsheets and for
 * refusal messages. The tests compare whole strings, so a change to rounding, grouping, decimal
 * mark or sign shows up at once.
 */
#include "evaluation/number_format.h"

#include <gtest/gtest.h>

namespace {

using evaluation::DecimalMark;

TEST(NumberFormat, GermanGroupsOfThreeAndADecimalComma) {
  // Halves round away from zero: 0.5 gives 1 and -0.5 gives -1, where rounding to even would give
  // 0. -0.04 rounds to zero and then carries no minus.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {999, 0, "999"},
      {1000, 0, "1 000"},
      {1234567, 0, "1 234 567"},
      {-1234.5, 1, "-1 234,5"},
      {999.95, 1, "1 000,0"},
      {0.5, 0, "1"},
      {-0.5, 0, "-1"},
      {-0.04, 1, "0,0"},
      {12.345, 2, "12,35"},
      {0.07, 2, "0,07"},
      {123456789012.0, 0, "123 456 789 012"},
      // Beyond 2^64 every digit of the double still, and a sign: a 6-byte real reaches 1.7e38.
      {-2e19, 0, "-20 000 000 000 000 000 000"},
      {1.7e38, 1, "169 999 999 999 999 998 061 923 293 023 115 935 744,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(evaluation::GermanNumber(c.value, c.decimals), c.text) << c.value;
  }
}

TEST(NumberFormat, PlainNumbersForSpreadsheets) {
  // 1234567.25 is exact in binary, so this is a true half and goes up to ,3. No spaces group the
  // digits.
  EXPECT_EQ(evaluation::PlainNumber(1234567.25, 1, DecimalMark::kComma), "1234567,3");
  EXPECT_EQ(evaluation::PlainNumber(1234567.25, 1, DecimalMark::kPoint), "1234567.3");
  EXPECT_EQ(evaluation::PlainNumber(-70, 0, DecimalMark::kPoint), "-70");
  EXPECT_EQ(evaluation::PlainNumber(3e19, 1, DecimalMark::kPoint), "30000000000000000000.0");
}

TEST(NumberFormat, ReadableNumbersForRefusals) {
  EXPECT_EQ(evaluation::ReadableNumber(1140), "1 140");
  EXPECT_EQ(evaluation::ReadableNumber(2.5), "2,5");
  EXPECT_EQ(evaluation::ReadableNumber(-0.1), "-0,1");
  EXPECT_EQ(evaluation::ReadableNumber(0), "0");
  EXPECT_EQ(evaluation::ReadableNumber(1.7e38), "1,7·10³⁸");
  // 9.96 rounds to 10,0, so the mantissa becomes 1,0 and the exponent rises from 11 to 12.
  EXPECT_EQ(evaluation::ReadableNumber(-9.96e11), "-1,0·10¹²");
  EXPECT_EQ(evaluation::ReadableNumber(3e-9), "3,0·10⁻⁹");
}

TEST(NumberFormat, PercentWithSign) {
  EXPECT_EQ(evaluation::GermanPercent(3.25), "+3,3 %");
  EXPECT_EQ(evaluation::GermanPercent(0), "0,0 %");
  EXPECT_EQ(evaluation::GermanPercent(-1.5), "-1,5 %");
  EXPECT_EQ(evaluation::GermanPercent(1234.5), "+1 234,5 %");
}

}  // namespace
