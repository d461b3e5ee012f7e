/*
 * Runs the title screen once in 80 columns and compares it with a picture built row by row, then
 * checks how long it stood and which colours it left. The time is measured on the emulated PC's
 * own clock.
 */
#include "ui/title_screen.h"

#include <gtest/gtest.h>

#include "tests/ui/golden_screen.h"
#include "tests/ui/ui_rig.h"
#include "ui/screen_helpers.h"

namespace {

using uitest::Rig;

TEST(TitleScreen, BoxShadingTextsAndVersionForFourSeconds) {
  // The shading at the box's right edge fills columns 60 to 63: 59 blanks, 4 shades and 17 blanks
  // make 80.
  const std::string side = std::string(59, ' ') + "░░▒▒" + std::string(17, ' ');
  const auto title = [&side](const char* text) {
    // Works on a copy, so the plain row can be used again. Each title text has 24 characters, as
    // many as it replaces, which keeps the row at 80.
    std::string row = side;
    return row.replace(28, 24, text);
  };
  std::vector<std::string> rows = {
      std::string(25, ' ') + "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒" + std::string(14, ' ') +
          "3.4",
      std::string(23, ' ') + "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░▒▒" + std::string(17, ' '),
  };
  for (int row = 3; row <= 22; ++row) rows.push_back(side);
  rows.push_back(std::string(59, ' ') + "░░" + std::string(19, ' '));
  rows.push_back(std::string(80, ' '));
  rows.push_back(std::string(80, ' '));
  // The title stands in columns 29 to 52 of rows 6 to 10; the replace above counts bytes,
  // and the rows hold only ASCII before column 60.
  rows[5] = title(" ---------------------- ");
  rows[6] = title("    K A L V A N O R     ");
  rows[7] = title("  Eine Simulation zur   ");
  rows[8] = title("   Energieversorgung    ");
  rows[9] = title(" ---------------------- ");

  // Later areas overpaint earlier ones, so the title's field of 0x70 has to follow the box of 0x31
  // around it.
  golden::ExpectedScreen expected(80, rows, 0x10);
  expected.Paint(26, 1, 63, 1, 0x31)
      .Paint(24, 2, 63, 2, 0x31)
      .Paint(22, 3, 63, 22, 0x31)
      .Paint(22, 23, 61, 23, 0x31)
      .Paint(22, 24, 59, 24, 0x31)
      .Paint(29, 6, 52, 10, 0x70)
      .Paint(78, 1, 80, 1, uitest::kDialogue);

  Rig rig;
  ui::SetTextScreen(rig.ctx, 3);
  const auto start = rig.pc.Time().NowMs();
  ui::ShowTitleScreen(rig.ctx);
  EXPECT_TRUE(golden::MatchesScreen(expected, rig.Cells()));
  EXPECT_EQ(rig.pc.Time().NowMs() - start, 4000);
  EXPECT_EQ(rig.pc.Console().TextAttr(), uitest::kNormal);
}

}  // namespace
