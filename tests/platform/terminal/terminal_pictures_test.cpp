/*
 * Checks how a picture reaches a text terminal: which protocol is picked, where the picture goes
 * in the grid of cells, and which bytes are sent as Sixel or Kitty graphics. The protocol tests
 * pass environment values and terminal replies in as plain data, so no real terminal is needed.
 * The encoder tests build small palette pages, hand over their View and compare the escape
 * sequences as a whole or in part.
 */
#include "platform/terminal/terminal_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

namespace platform::terminal {
namespace {

constexpr std::uint32_t kRed = 0xAA0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A page of palette indices with black 0, red 4 and white 15.
IndexedImage Page(int width, int height, std::uint8_t fill) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  // The cast comes first so that the product is computed in std::size_t rather than int.
  image.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  image.palette[4] = kRed;
  image.palette[15] = kWhite;
  return image;
}

// Pixels lie row by row without padding: in a page 2 wide, (0, 3) is entry 6. The coordinates are
// not checked and must lie inside the page.
void Set(IndexedImage& image, int x, int y, std::uint8_t index) {
  image.pixels[static_cast<std::size_t>(y) * image.width + x] = index;
}

TEST(PictureProtocol, ChoiceMultiplexerKittyThenTheDeviceAttributes) {
  struct Case {
    const char* what;
    // Filled in the order choice, terminal type, kitty window, tmux, screen; {} stands for a
    // variable that is not set.
    PictureEnvironment environment;
    const char* reply;  // nullptr: the terminal must not be asked
    PictureProtocol expected;
  };
  // The cases keep bare pointers into this string, so it has to outlive them.
  const std::string sixelReply = "\x1b[?62;4;6;22c";
  // Precedence runs from a known choice over a multiplexer and the signs of kitty down to the
  // terminal's reply. So xterm-kitty inside tmux gives blocks, because the multiplexer outranks
  // the terminal type.
  const std::vector<Case> cases = {
      {"choice wins over tmux",
       {"sixel", "tmux-256color", {}, "/tmp/tmux", {}},
       nullptr,
       PictureProtocol::kSixel},
      {"choice of blocks",
       {"blocks", "xterm-kitty", "1", {}, {}},
       nullptr,
       PictureProtocol::kBlocks},
      {"choice of kitty", {"kitty", "xterm", {}, {}, {}}, nullptr, PictureProtocol::kKitty},
      {"choice of Braille characters in kitty",
       {"braille", "xterm-kitty", "1", {}, {}},
       nullptr,
       PictureProtocol::kBlocks},
      {"choice of sextants", {"sextants", "xterm", {}, {}, {}}, nullptr, PictureProtocol::kBlocks},
      {"unknown choice is ignored",
       {"png", "xterm", {}, {}, {}},
       sixelReply.c_str(),
       PictureProtocol::kSixel},
      {"inside tmux", {{}, "xterm-kitty", "1", "/tmp/tmux", {}}, nullptr, PictureProtocol::kBlocks},
      {"inside screen", {{}, "xterm", {}, {}, "1.pts"}, nullptr, PictureProtocol::kBlocks},
      {"screen's terminal type",
       {{}, "screen-256color", {}, {}, {}},
       nullptr,
       PictureProtocol::kBlocks},
      {"kitty by its window",
       {{}, "xterm-256color", "3", {}, {}},
       nullptr,
       PictureProtocol::kKitty},
      {"kitty by its terminal type",
       {{}, "xterm-kitty", {}, {}, {}},
       nullptr,
       PictureProtocol::kKitty},
      {"empty variables say nothing",
       {{}, "xterm", "", "", ""},
       "\x1b[?1;2c",
       PictureProtocol::kBlocks},
      {"sixel terminal", {{}, "xterm", {}, {}, {}}, sixelReply.c_str(), PictureProtocol::kSixel},
      {"no answer", {{}, "xterm", {}, {}, {}}, "", PictureProtocol::kBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool asked = false;
    const PictureProtocol got = ChoosePictureProtocol(c.environment, [&] {
      // The flag records the query, which must be left out when the environment decides, even if
      // the protocol comes out right. An empty reply, unlike nullptr, stands for a terminal that
      // is asked and stays silent.
      asked = true;
      return std::string(c.reply == nullptr ? "" : c.reply);
    });
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(asked, c.reply != nullptr);
  }
}

TEST(PictureProtocol, SixelIsAttributeFourNotTheClass) {
  struct Case {
    const char* reply;
    bool sixel;
  };
  // The first number is the terminal's class, so the 4 in ESC[?4c does not count, and 14 must not
  // match as a 4. A reply without the question mark or without the closing c is not accepted
  // either.
  for (const Case& c : std::vector<Case>{{"\x1b[?62;4;6c", true},
                                         {"\x1b[?63;1;2;4c", true},
                                         {"\x1b[?64;1;2;6;22c", false},
                                         {"\x1b[?4c", false},
                                         {"\x1b[?62;14c", false},
                                         {"\x1b[?62;4", false},
                                         {"\x1b[62;4c", false},
                                         {"", false}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.reply)));
    EXPECT_EQ(RepliesWithSixel(c.reply), c.sixel);
  }
}

TEST(PictureProtocol, TheReplyIsTakenOutOfKeysTypedAroundIt) {
  // The arrow key ESC[A begins like the reply and has to stay in the input, in its order, with the
  // q behind it.
  std::string input = "a\x1b[A\x1b[?62;4cq";
  EXPECT_EQ(TakeDeviceAttributes(input), "\x1b[?62;4c");
  EXPECT_EQ(input, "a\x1b[Aq");

  // An unfinished reply is left in the input untouched, so that bytes arriving later can still
  // complete it.
  std::string partial = "x\x1b[?62;4";
  EXPECT_EQ(TakeDeviceAttributes(partial), std::nullopt);
  EXPECT_EQ(partial, "x\x1b[?62;4");

  // Starts like a reply but ends in ~ instead of c, so it stays in the input.
  std::string none = "\x1b[?1;2~z";
  EXPECT_EQ(TakeDeviceAttributes(none), std::nullopt);
  EXPECT_EQ(none, "\x1b[?1;2~z");
}

TEST(PicturePlacement, FourByThreeInsideTheScreenAreaAndCentred) {
  // 1000 pixels over 100 columns give 10, and 600 over 30 rows give 20.
  EXPECT_EQ(CellPixelsOf(100, 30, 1000, 600).width, 10);
  EXPECT_EQ(CellPixelsOf(100, 30, 1000, 600).height, 20);
  EXPECT_EQ(CellPixelsOf(100, 30, 0, 0).width, 8) << "no pixel size reported";
  EXPECT_EQ(CellPixelsOf(100, 30, 0, 0).height, 16);

  struct Case {
    const char* what;
    int columns, rows;
    CellPixels cell;
    bool keepLastRowFree;
    PicturePlacement expected;
  };
  // Expected are column, row, columns, rows, then width and height in pixels. 80 x 25 cells of 8 x
  // 16 make 640 x 400 pixels: the height of 400 allows a width of 533, whose 4:3 height is 399.
  // That takes 67 columns (533 / 8 rounded up), and (80 - 67) / 2 gives column 6. Keeping the last
  // row free leaves 24 * 16 = 384 pixels, hence 512 x 384. With a single row nothing is left, and
  // the placement is empty.
  const std::vector<Case> cases = {
      {"80 x 25, limited by the rows", 80, 25, {8, 16}, false, {6, 0, 67, 25, 533, 399}},
      {"sixel keeps off the last row", 80, 25, {8, 16}, true, {8, 0, 64, 24, 512, 384}},
      {"larger window: the 80 x 25 area, centred",
       100,
       30,
       {8, 16},
       false,
       {16, 2, 67, 25, 533, 399}},
      {"tall cells: limited by the columns", 80, 25, {8, 32}, false, {0, 5, 80, 15, 640, 480}},
      {"smaller window", 40, 12, {8, 16}, false, {4, 0, 32, 12, 256, 192}},
      {"no room", 10, 1, {8, 16}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturePlacement got = PlacePicture(c.columns, c.rows, c.cell, c.keepLastRowFree);
    EXPECT_EQ(got, c.expected) << got.column << ',' << got.row << ' ' << got.columns << 'x'
                               << got.rows << ' ' << got.width << 'x' << got.height;
  }
}

TEST(SixelImage, RegistersThenBandsOfSixRowsPerColour) {
  // Column 0 white, column 1 black, seven rows: two bands, the second one row high.
  IndexedImage page = Page(2, 7, 0);
  for (int y = 0; y < 7; ++y) Set(page, 0, y, 15);
  // A sixel character is 63 plus six bits, the top row lowest. In the first band colour 0 has
  // nothing in column 0 (?, 63) and all six rows in column 1 (~, 126); $ returns to the left edge
  // for colour 15. After - the second band holds one row, so bit 0 alone gives @ (64).
  EXPECT_EQ(EncodeSixel(page.View()),
            "\x1bP0;1;0q\"1;1;2;7"
            "#0;2;0;0;0#15;2;100;100;100"
            "#0?~$#15~"
            "-#0?@$#15@"
            "\x1b\\");
}

TEST(SixelImage, RunsAndColoursOfThePalette) {
  struct Case {
    int width;
    const char* body;
  };
  // A repeat such as !4~ takes three characters itself, so it pays from four equal ones on; a run
  // of three stays written out.
  for (const Case& c : std::vector<Case>{{3, "#4~~~"}, {4, "#4!4~"}, {12, "#4!12~"}}) {
    SCOPED_TRACE(c.width);
    const std::string got = EncodeSixel(Page(c.width, 6, 4).View());
    // Registers take percentages: 0xAA is 170 of 255, which rounds to 67.
    EXPECT_NE(got.find("#4;2;67;0;0"), std::string::npos) << got;
    EXPECT_TRUE(got.ends_with(std::string(c.body) + "\x1b\\")) << got;
  }
  // Trailing pixels of other colours are not written for a colour.
  IndexedImage page = Page(6, 6, 0);
  Set(page, 0, 0, 15);
  EXPECT_TRUE(EncodeSixel(page.View()).ends_with("$#15@\x1b\\"));
}

TEST(SixelImage, AnIncompletePageIsAnEmptyPicture) {
  IndexedImage page = Page(4, 4, 1);
  // The page claims 4 x 4 = 16 pixels but holds 3. The result is still a properly closed sequence,
  // with size 0 x 0 and no colour registers.
  page.pixels.resize(3);
  EXPECT_EQ(EncodeSixel(page.View()), "\x1bP0;1;0q\"1;1;0;0\x1b\\");
}

TEST(SixelImage, ScalingDownKeepsAThinLine) {
  IndexedImage page = Page(640, 480, 15);
  // Source column 321 falls into target column 160 together with the white column 320. Taking just
  // the even columns would lose the line.
  for (int y = 0; y < 480; ++y) Set(page, 321, y, 0);
  const IndexedImage scaled = ScalePage(page.View(), 320, 240);
  ASSERT_EQ(scaled.pixels.size(), 320u * 240u);
  for (int y = 0; y < 240; y += 60) {
    EXPECT_EQ(scaled.pixels[static_cast<std::size_t>(y) * 320 + 160], 0) << y;
    EXPECT_EQ(scaled.pixels[static_cast<std::size_t>(y) * 320 + 100], 15) << y;
  }
}

TEST(KittyImage, Base64OfTheStandardVectors) {
  const auto of = [](std::string_view text) {
    return Base64({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  };
  EXPECT_EQ(of(""), "");
  EXPECT_EQ(of("f"), "Zg==");
  EXPECT_EQ(of("fo"), "Zm8=");
  EXPECT_EQ(of("foo"), "Zm9v");
  EXPECT_EQ(of("foobar"), "Zm9vYmFy");
  // The 24 bits regroup to 62, 63, 62, 63, the last two characters of the alphabet.
  const std::uint8_t high[] = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64(high), "+/+/");
}

TEST(KittyImage, OnePictureInChunksWithItsPlaceInCells) {
  // The red pixel AA 00 00 splits into 42, 32, 0, 0, which is qgAA. s and v give the size in
  // pixels, c and r the size in cells, and m=0 marks the last chunk.
  EXPECT_EQ(EncodeKitty(Page(1, 1, 4).View(), 3, 2),
            "\x1b_Ga=T,f=24,i=1,s=1,v=1,c=3,r=2,C=1,q=2,m=0;qgAA\x1b\\");

  // 1400 pixels are 4200 bytes of RGB, 5600 of base64: two chunks.
  const IndexedImage page = Page(70, 20, 15);
  const std::string got = EncodeKitty(page.View(), 80, 25);
  const std::string first = "\x1b_Ga=T,f=24,i=1,s=70,v=20,c=80,r=25,C=1,q=2,m=1;";
  ASSERT_TRUE(got.starts_with(first)) << got.substr(0, 80);
  const std::size_t second = got.find("\x1b\\\x1b_Gm=0;");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(second - first.size(), kKittyChunkBytes);
  const std::string rest = got.substr(second + 9);
  ASSERT_TRUE(rest.ends_with("\x1b\\"));
  EXPECT_EQ(rest.size() - 2, 5600 - kKittyChunkBytes);
  // The first character other than / must be the ESC of the two-character terminator.
  EXPECT_EQ(rest.find_first_not_of('/'), rest.size() - 2) << "white is all ones";

  EXPECT_EQ(KittyDelete(), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

}  // namespace
}  // namespace platform::terminal
