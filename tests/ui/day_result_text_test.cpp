/*
 * Passes a fixed DayResult through DayResultText and compares the page row by row, exact spacing
 * included. A second test adds sentences and checks how they wrap, measuring width with Shown
 * because the text is UTF-8.
 */
#include "ui/day_result_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ui {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) add nothing, so the two bytes
// of Ü count as 1.
std::size_t Shown(const std::string& line) {
  std::size_t count = 0;
  for (const char c : line) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

DayResult SampleResult() {
  DayResult result;
  // The first three figures make the sum on the page: 1234567.4 + 8400 + 60000 = 1 302 967; the
  // 25000 is not in it.
  result.day = {1234567.4, 8400, 60000, 25000};
  result.bestScore = 1150000;
  result.distancePercent = 12.5;
  return result;
}

TEST(DayResultText, ShowsTheFiguresTheBestPlanAndTheDistance) {
  const std::vector<std::string> lines = Lines(DayResultText(SampleResult()));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "KALVANOR: das Ergebnis des Tages");
  EXPECT_EQ(lines[2], "  Kosten                 1 234 567");
  EXPECT_EQ(lines[3], "  Überdeckung                8 400");
  EXPECT_EQ(lines[4], "  Unterdeckung              60 000");
  EXPECT_EQ(lines[5], "  Summe                  1 302 967   kleiner ist besser");
  EXPECT_EQ(lines[6], "  Bester Plan            1 150 000   für genau diesen Tag");
  EXPECT_EQ(lines[7], "  Abstand                  +12,5 %   0 % = so gut wie der beste Plan");

  DayResult best = SampleResult();
  best.distancePercent = 0;
  best.asGoodAsBest = true;
  EXPECT_EQ(Lines(DayResultText(best)).at(7),
            "  Abstand                    0,0 %   so gut wie der beste gefundene Plan");
}

// The debrief's sentences are broken at blanks into lines that fit the 80-column page.
TEST(DayResultText, BreaksLongSentencesAtBlanksWithinTheLine) {
  DayResult result = SampleResult();
  const std::string longSentence =
      "Um 8 Uhr fehlten 1 391 MW; das kostete 83 460. Der beste Plan hatte K1 schon um 6 Uhr "
      "angefahren und GA um 7 Uhr, damit die Spitze am Morgen gedeckt war.";
  result.sentences = {"Um 3 Uhr lief GT; das kostete 12 000.", longSentence};
  const std::vector<std::string> lines = Lines(DayResultText(result));
  // Eight fixed lines, a blank one, one line for the short sentence and two for the long one.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "- Um 3 Uhr lief GT; das kostete 12 000.");
  std::string rejoined;
  for (std::size_t i = 10; i < lines.size(); ++i) {
    EXPECT_LE(Shown(lines[i]), 78u) << lines[i];
    EXPECT_EQ(lines[i].substr(0, 2), i == 10 ? "- " : "  ") << lines[i];
    // A break swallows one blank, so it is put back here once the two-character prefix is cut off.
    rejoined += (i == 10 ? "" : " ") + lines[i].substr(2);
  }
  EXPECT_EQ(rejoined, longSentence);
}

}  // namespace
}  // namespace ui
