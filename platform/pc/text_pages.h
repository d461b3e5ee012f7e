// A text that a front end shows by itself on an 80-column text screen, a page at a time,
// outside the program: the program's help (F1) and what a program leaves to read when it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc/front_end.h"

namespace platform {

class TextPages {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kTextRows = kRows - 1;  // the last row tells how to go on

  // The lines of a UTF-8 text (longer ones are cut at 80 characters), 24 to a page; its first
  // line is the title and is highlighted. The last row of every page says "Seite 1/2" where
  // there is more than one page, then the footer.
  TextPages(std::string_view utf8Text, std::string_view footer);

  int Count() const { return static_cast<int>(pages_.size()); }
  // The page as a text screen without a cursor; the view lives as long as this object.
  TextScreenView Page(int index) const;

 private:
  using Cells = std::array<std::uint8_t, 2 * kColumns * kRows>;
  std::vector<Cells> pages_;
};

// Whether a key ends the pages shown at once (Esc, or F1 for the help), rather than turning to
// the next page.
bool ClosesPages(const KeyPress& key);

// F1 as the BIOS reports it: no character, scan code 59.
bool IsHelpKey(const KeyPress& key);

// What every front end says in its last row while the help is shown.
inline constexpr std::string_view kHelpFooter =
    "Weiter: beliebige Taste   Zurück zum Programm: Esc oder F1";

}  // namespace platform
