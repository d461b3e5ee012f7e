#include "platform/terminal/chart_cells.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/cp437.h"
#include "platform/pc/graphics_text.h"
#include "platform/terminal/page_sampler.h"

namespace platform::terminal {
namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kGlyphSize = 8;

// Dots per cell across and down.
struct DotGrid {
  int across;
  int down;
};

DotGrid GridOf(ChartCells cells) {
  switch (cells) {
    case ChartCells::kPixels:
      return {1, 1};
    case ChartCells::kHalfBlocks:
      return {1, 2};
    case ChartCells::kSextants:
      return {2, 3};
    case ChartCells::kBraille:
      return {2, 4};
  }
  return {1, 1};
}

std::optional<ChartCells> Chosen(const std::optional<std::string>& choice) {
  if (!choice.has_value()) return std::nullopt;
  if (*choice == "blocks") return ChartCells::kHalfBlocks;
  if (*choice == "sextants") return ChartCells::kSextants;
  if (*choice == "braille") return ChartCells::kBraille;
  return std::nullopt;
}

char32_t SampleCharacter(ChartCells cells) {
  switch (cells) {
    case ChartCells::kPixels:
      return U' ';
    case ChartCells::kHalfBlocks:
      return U'▀';
    case ChartCells::kSextants:
      return SextantCharacter(0b011001);
    case ChartCells::kBraille:
      return BrailleCharacter(0xFF);
  }
  return U' ';
}

using ColourCounts = std::array<std::int64_t, 16>;

// How many pixels of the page have each palette index.
ColourCounts CountColours(std::span<const std::uint8_t> pixels) {
  ColourCounts counts{};
  for (std::uint8_t p : pixels) ++counts[p & 0x0F];
  return counts;
}

int MostCommonIndex(const ColourCounts& counts) {
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The page's pixels with the glyphs of the characters painted over in the background, so that
// they do not show once more as dots beside the characters.
std::vector<std::uint8_t> WithoutGlyphs(const GraphicsView& view,
                                        const std::vector<DrawnCharacter>& characters,
                                        std::uint8_t background) {
  std::vector<std::uint8_t> pixels(view.pixels.begin(), view.pixels.end());
  for (const DrawnCharacter& c : characters) {
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        const std::int64_t x = c.x + column;
        const std::int64_t y = c.y + row;
        if (!GlyphPixel(c.character, column, row) || x < 0 || y < 0 || x >= view.width ||
            y >= view.height)
          continue;
        pixels[static_cast<std::size_t>(y * view.width + x)] = background;
      }
    }
  }
  return pixels;
}

// One cell of dots: blank in the background when no dot differs from it; a blank in the dots'
// colour when all dots have one colour; otherwise the dots that differ from the background.
// Where a line meets a filled area, the area is told from the line by the share of the page its
// colour covers: on the page's background the dots take the area's colour, inside the area the
// area is the cell's background and the line's dots stand on it. A cell where the line has more
// dots than the area must not become a block of the line's colour.
Cell DotCell(const std::vector<int>& dots, ChartCells cells, int pageBackground,
             const ColourCounts& pageColours, const GraphicsView& view) {
  Cell cell;
  if (std::all_of(dots.begin(), dots.end(), [&](int d) { return d == dots.front(); })) {
    cell.background = cell.foreground = view.palette[static_cast<std::size_t>(dots.front())];
    return cell;
  }
  std::array<int, 16> counts{};
  for (int d : dots) ++counts[static_cast<std::size_t>(d)];
  // Of the colours in the cell, the one that covers the most of the page.
  const auto widest = [&counts, &pageColours] {
    int best = -1;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      if (counts[c] > 0 &&
          (best < 0 || pageColours[c] > pageColours[static_cast<std::size_t>(best)]))
        best = static_cast<int>(c);
    }
    return best;
  };
  const int background =
      counts[static_cast<std::size_t>(pageBackground)] > 0 ? pageBackground : widest();
  counts[static_cast<std::size_t>(background)] = 0;
  const int foreground =
      background == pageBackground
          ? widest()
          : static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  unsigned lit = 0;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (dots[i] != background) lit |= 1U << i;
  }
  cell.background = view.palette[static_cast<std::size_t>(background)];
  cell.foreground = view.palette[static_cast<std::size_t>(foreground)];
  cell.glyph = cells == ChartCells::kBraille ? BrailleCharacter(lit) : SextantCharacter(lit);
  return cell;
}

// Upper pixel as foreground over the lower one (half blocks), or one pixel as a blank.
Cell PixelCell(const std::vector<int>& dots, const GraphicsView& view) {
  Cell cell;
  cell.foreground = view.palette[static_cast<std::size_t>(dots.front())];
  cell.background = view.palette[static_cast<std::size_t>(dots.back())];
  cell.glyph = dots.front() == dots.back() ? U' ' : U'▀';
  return cell;
}

// Characters next to each other on one line (at most one blank apart) are written one cell
// after the other from the cell where the first one stands, so that a word stays a word where
// a glyph is narrower or wider than a cell.
void WriteCharacters(Frame& frame, const ScreenArea& area, const GraphicsView& view,
                     std::vector<DrawnCharacter> characters) {
  std::stable_sort(characters.begin(), characters.end(),
                   [](const DrawnCharacter& a, const DrawnCharacter& b) {
                     return a.y != b.y ? a.y < b.y : a.x < b.x;
                   });
  std::int64_t runX = 0;
  int runColumn = 0;
  const DrawnCharacter* previous = nullptr;
  for (const DrawnCharacter& c : characters) {
    const std::int64_t gap = previous == nullptr ? 0 : c.x - previous->x;
    const bool continues = previous != nullptr && previous->y == c.y && gap > 0 &&
                           gap <= 2 * kGlyphSize && gap % kGlyphSize == 0;
    if (!continues) {
      runX = c.x;
      runColumn = static_cast<int>(c.x * area.columns / view.width);
    }
    previous = &c;
    const int column = area.column + runColumn + static_cast<int>((c.x - runX) / kGlyphSize);
    const int row = area.row + static_cast<int>((c.y + kGlyphSize / 2) * area.rows / view.height);
    if (column < area.column || column >= area.column + area.columns || row < area.row ||
        row >= area.row + area.rows)
      continue;
    Cell& cell = frame.At(column, row);
    cell.glyph = kCp437[c.character];
    cell.foreground = view.palette[c.color & 0x0F];
  }
}

}  // namespace

ChartCells ChooseChartCells(const PictureEnvironment& environment,
                            const std::function<bool(char32_t)>& canShow) {
  if (const auto chosen = Chosen(environment.choice)) {
    if (canShow(SampleCharacter(*chosen))) return *chosen;
  }
  if (environment.term != "linux" && canShow(SampleCharacter(ChartCells::kBraille)))
    return ChartCells::kBraille;
  if (canShow(SampleCharacter(ChartCells::kHalfBlocks))) return ChartCells::kHalfBlocks;
  return ChartCells::kPixels;
}

char32_t BrailleCharacter(unsigned dots) {
  // Braille numbers its dots down the left column (1, 2, 3, then 7 at the bottom) and the
  // right one (4, 5, 6, 8).
  constexpr std::array<unsigned, 8> kDotBits = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
  unsigned bits = 0;
  for (std::size_t i = 0; i < kDotBits.size(); ++i) {
    if ((dots & (1U << i)) != 0) bits |= kDotBits[i];
  }
  return static_cast<char32_t>(0x2800 + bits);
}

char32_t SextantCharacter(unsigned dots) {
  // The block leaves out the four patterns that older characters have: blank, full block and
  // the left and right halves.
  constexpr unsigned kLeftHalf = 0b010101;
  constexpr unsigned kRightHalf = 0b101010;
  constexpr unsigned kFull = 0b111111;
  const unsigned v = dots & kFull;
  if (v == 0) return U' ';
  if (v == kFull) return U'█';
  if (v == kLeftHalf) return U'▌';
  if (v == kRightHalf) return U'▐';
  return static_cast<char32_t>(0x1FB00 + v - 1 - (v > kLeftHalf ? 1 : 0) -
                               (v > kRightHalf ? 1 : 0));
}

ScreenArea GraphicsScreenArea(int columns, int rows) {
  ScreenArea area{0, 0, std::min(columns, kScreenColumns), std::min(rows, kScreenRows)};
  area.column = (columns - area.columns) / 2;
  area.row = (rows - area.rows) / 2;
  return area;
}

Frame ComposeGraphicsFrame(const GraphicsView& view, int columns, int rows, ChartCells cells) {
  Frame frame(columns, rows);
  if (view.width <= 0 || view.height <= 0 || columns <= 0 || rows <= 0 ||
      view.pixels.size() < static_cast<std::size_t>(view.width) * view.height)
    return frame;
  const ScreenArea area = GraphicsScreenArea(columns, rows);
  const DotGrid grid = GridOf(cells);

  const std::vector<DrawnCharacter> characters = VisibleCharacters(view);
  const ColourCounts pageColours = CountColours(view.pixels);
  const int pageBackground = MostCommonIndex(pageColours);
  const std::vector<std::uint8_t> pixels =
      WithoutGlyphs(view, characters, static_cast<std::uint8_t>(pageBackground));
  GraphicsView plain = view;
  plain.pixels = pixels;
  const PageSampler sampler(plain, area.columns * grid.across, area.rows * grid.down);

  std::vector<int> dots(static_cast<std::size_t>(grid.across * grid.down));
  for (int row = 0; row < area.rows; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      for (int down = 0; down < grid.down; ++down) {
        for (int across = 0; across < grid.across; ++across) {
          dots[static_cast<std::size_t>(down * grid.across + across)] =
              sampler.IndexAt(column * grid.across + across, row * grid.down + down);
        }
      }
      frame.At(area.column + column, area.row + row) =
          grid.across == 1 ? PixelCell(dots, view)
                           : DotCell(dots, cells, pageBackground, pageColours, view);
    }
  }
  WriteCharacters(frame, area, view, characters);
  return frame;
}

}  // namespace platform::terminal
