/*
 * Checks that the text on a page can be read back after drawing. The page notes characters as they
 * are drawn, ViewOf passes these notes on with the pixels, and VisibleCharacters picks the ones
 * that can still be seen. Each test draws on a page of its own and takes the view after the last
 * drawing step.
 */
#include "platform/pc/graphics_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/framebuffer.h"

namespace platform {
namespace {

// Builds the view straight from a page, with no adapter or mode. The palette is not filled in, so
// the results here rest on colour numbers and not on the colours shown.
GraphicsView ViewOf(const Framebuffer& page) {
  GraphicsView view;
  view.width = page.Width();
  view.height = page.Height();
  view.pixels = page.Pixels();
  view.characters = page.Characters();
  return view;
}

// DrawCharacter gets a position each time, so the step of 8 pixels is made here: "AB" at x = 0
// puts the B at 8 to 15.
void Write(Framebuffer& page, std::int64_t x, std::int64_t y, const std::string& text,
           std::uint8_t color) {
  for (char c : text) {
    page.DrawCharacter(x, y, static_cast<std::uint8_t>(c), color);
    x += 8;
  }
}

std::string Text(const std::vector<DrawnCharacter>& characters) {
  std::string text;
  for (const DrawnCharacter& c : characters) text.push_back(static_cast<char>(c.character));
  return text;
}

TEST(GraphicsText, TheCharactersDrawnAreNotedWithoutTheBlanks) {
  Framebuffer page(320, 200);
  Write(page, 8, 16, "1 MW", 2);
  const std::vector<DrawnCharacter> visible = VisibleCharacters(ViewOf(page));
  // The blank at x = 16 is left out but keeps its width, so the M is at 24. The assertion also
  // guards the indexing below against a shorter result.
  ASSERT_EQ(Text(visible), "1MW");
  EXPECT_EQ(visible[0], (DrawnCharacter{8, 16, '1', 2}));
  EXPECT_EQ(visible[1], (DrawnCharacter{24, 16, 'M', 2}));
}

TEST(GraphicsText, OnlyCharactersThatCanStillBeSeenCount) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each case can carry its
    // own drawing steps.
    void (*draw)(Framebuffer&);
    std::string visible;
  };
  const std::vector<Case> cases = {
      {"a text drawn again over itself is one text",
       [](Framebuffer& p) {
         Write(p, 0, 0, "AB", 1);
         Write(p, 0, 0, "AB", 1);
       },
       "AB"},
      {"a character drawn in another colour at the same place replaces the first",
       [](Framebuffer& p) {
         Write(p, 0, 0, "AB", 1);
         Write(p, 8, 0, "C", 3);
       },
       "AC"},
      {"a bar over a character hides it",
       [](Framebuffer& p) {
         Write(p, 0, 0, "AB", 1);
         // Covers x 8 to 15, exactly the cell of the B, and leaves the A beside it untouched.
         p.FillBar(8, 0, 15, 7, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 2);
       },
       "A"},
      {"a line across a character in its own colour leaves it",
       [](Framebuffer& p) {
         Write(p, 0, 0, "AB", 1);
         p.DrawLine(0, 3, 15, 3, 1);
       },
       "AB"},
      {"a line in another colour across its pixels hides it",
       [](Framebuffer& p) {
         Write(p, 0, 0, "A", 1);
         p.DrawLine(0, 0, 7, 7, 2);
       },
       ""},
      {"half off the page still counts; wholly off does not",
       [](Framebuffer& p) {
         // The X covers 316 to 323, so four of its columns are on the page. The Y starts past the
         // right edge, and the Z ends at x = -13.
         Write(p, 316, 0, "X", 1);
         Write(p, 400, 0, "Y", 1);
         Write(p, -20, 0, "Z", 1);
       },
       "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Framebuffer page(320, 200);
    c.draw(page);
    EXPECT_EQ(Text(VisibleCharacters(ViewOf(page))), c.visible);
  }
}

TEST(GraphicsText, ClearingThePageForgetsItsCharacters) {
  Framebuffer page(320, 200);
  Write(page, 0, 0, "AB", 1);
  page.Clear();
  EXPECT_TRUE(page.Characters().empty());
}

}  // namespace
}  // namespace platform
