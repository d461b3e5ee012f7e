#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "common/cp437.h"
#include "platform/host/host_files.h"
#include "platform/pc/font8x8.h"
#include "platform/picture/png_file.h"
#include "platform/printout/printout_page.h"

namespace platform::printout {

namespace {

constexpr int kPictureDpi = 240;
constexpr double kPointsPerInch = 72.0;
constexpr std::size_t kNotesShown = 8;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The notes stand in red at the foot of the page, the last one lowest, in the PC's 8 x 8 font
// with glyph pixels of 1/72 inch: one square for each.
std::vector<DotRun> NoteSquares(const std::vector<std::string>& notes) {
  std::vector<std::string> shown(notes.begin(),
                                 notes.begin() + std::min(notes.size(), kNotesShown));
  if (notes.size() > kNotesShown) {
    shown.push_back("und " + std::to_string(notes.size() - kNotesShown) + " weitere Stellen");
  }
  constexpr int kGlyphPixel = kUnitsPerInch / 72;
  constexpr int kLineHeight = 10 * kGlyphPixel;
  std::vector<DotRun> squares;
  int y = kPageHeight - kPageMargin / 2 - kLineHeight * static_cast<int>(shown.size());
  for (const std::string& note : shown) {
    int x = kPageMargin;
    for (char ch : Cp437(note)) {
      const Glyph8x8& glyph = kFont8x8[static_cast<std::uint8_t>(ch)];
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          if ((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) {
            squares.push_back(
                {x + column * kGlyphPixel, y + row * kGlyphPixel, kGlyphPixel, kGlyphPixel});
          }
        }
      }
      x += 8 * kGlyphPixel;
    }
    y += kLineHeight;
  }
  return squares;
}

void AddRectangles(cairo_t* cr, const std::vector<DotRun>& runs) {
  for (const DotRun& run : runs) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
}

// The same black area in fewer rectangles: runs of one column and width that touch or overlap
// from dot row to dot row become one. A chart's lines are mostly such stacks, and every
// rectangle costs the PDF an operator and its numbers.
std::vector<DotRun> Stacked(std::vector<DotRun> runs) {
  std::sort(runs.begin(), runs.end(), [](const DotRun& a, const DotRun& b) {
    return std::tie(a.x, a.width, a.y) < std::tie(b.x, b.width, b.y);
  });
  std::vector<DotRun> stacks;
  for (const DotRun& run : runs) {
    DotRun* below = stacks.empty() ? nullptr : &stacks.back();
    if (below != nullptr && below->x == run.x && below->width == run.width &&
        run.y <= below->y + below->height) {
      below->height = std::max(below->height, run.y + run.height - below->y);
    } else {
      stacks.push_back(run);
    }
  }
  return stacks;
}

// Draws the page in units of 1/2160 inch; the caller has scaled the context to its surface.
void DrawPage(cairo_t* cr, const PrintoutPage& page) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  AddRectangles(cr, Stacked(page.dots));
  cairo_fill(cr);
  AddRectangles(cr, NoteSquares(page.notes));
  cairo_set_source_rgb(cr, 0.8, 0.0, 0.0);
  cairo_fill(cr);
}

// The page at 240 dots per inch, in the colours of the page: white paper, black dots and the red
// of the notes, drawn in that order. A pixel takes the colour of the squares its centre lies in,
// as cairo fills them without antialiasing: a square covers the pixels from its edges rounded to
// whole pixels. One bit a pixel without notes, else two.
class PagePicture {
 public:
  PagePicture(int width, int height, bool withNotes) {
    picture_.width = width;
    picture_.height = height;
    picture_.bitDepth = withNotes ? 2 : 1;
    picture_.palette = {0xFFFFFF, 0x000000};
    if (withNotes) picture_.palette.push_back(kNoteRed);
    rowBytes_ = PackedRowBytes(width, picture_.bitDepth);
    picture_.rows.assign(rowBytes_ * static_cast<std::size_t>(height), 0);
  }

  void Fill(const std::vector<DotRun>& runs, std::uint8_t index) {
    for (const DotRun& run : runs) {
      const int left = ToPixel(run.x);
      const int right = std::min(ToPixel(run.x + run.width), picture_.width);
      const int top = ToPixel(run.y);
      const int bottom = std::min(ToPixel(run.y + run.height), picture_.height);
      for (int y = top; y < bottom; ++y) FillRow(y, left, right, index);
    }
  }

  IndexedPicture Take() { return std::move(picture_); }

 private:
  static constexpr std::uint32_t kNoteRed = 0xCC0000;  // 0.8 of full red, as cairo stores it

  // The nearest pixel edge to a position in page units (9 units a pixel); what lies left of or
  // above the page starts at its edge.
  static int ToPixel(int units) {
    constexpr int kUnitsPerPixel = kUnitsPerInch / kPictureDpi;
    return (2 * std::max(units, 0) + kUnitsPerPixel) / (2 * kUnitsPerPixel);
  }

  void FillRow(int y, int left, int right, std::uint8_t index) {
    const int depth = picture_.bitDepth;
    std::uint8_t* row = picture_.rows.data() + static_cast<std::size_t>(y) * rowBytes_;
    for (int x = left; x < right; ++x) {
      const int bit = x * depth;
      const int shift = 8 - depth - bit % 8;
      std::uint8_t& byte = row[bit / 8];
      byte = static_cast<std::uint8_t>((byte & ~(((1 << depth) - 1) << shift)) | index << shift);
    }
  }

  IndexedPicture picture_;
  std::size_t rowBytes_ = 0;
};

bool Draw(cairo_surface_t* surface, const PrintoutPage& page, double scale) {
  Context cr(cairo_create(surface));
  cairo_scale(cr.get(), scale, scale);
  DrawPage(cr.get(), page);
  return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

// cairo's output, gathered whole so that the picture is written as one file.
cairo_status_t Gather(void* bytes, const unsigned char* data, unsigned int length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(bytes);
  out.insert(out.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The picture as the whole file, in place of the picture of an earlier run.
bool WritePicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  return !bytes.empty() && WriteHostFile(file, bytes, HostWriteMode::kReplace) == 0;
}

}  // namespace

bool PrintoutPicturesSupported() {
  return true;
}

bool WritePrintoutPng(const PrintoutPage& page, const std::filesystem::path& file) {
  const double scale = static_cast<double>(kPictureDpi) / kUnitsPerInch;
  const int width = static_cast<int>(kPageWidth * scale);
  const int height = static_cast<int>(kPageHeight * scale);
  // Two or three colours: drawn here a bit or two a pixel and written with a palette, which is
  // many times faster than cairo's full-colour surface of the page and its file.
  if (PngSupported()) {
    const std::vector<DotRun> notes = NoteSquares(page.notes);
    PagePicture picture(width, height, !notes.empty());
    picture.Fill(page.dots, 1);
    picture.Fill(notes, 2);
    return WritePicture(file, EncodePng(picture.Take()));
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (!Draw(surface.get(), page, scale)) return false;
  cairo_surface_flush(surface.get());
  std::vector<std::uint8_t> png;
  return cairo_surface_write_to_png_stream(surface.get(), &Gather, &png) == CAIRO_STATUS_SUCCESS &&
         WritePicture(file, png);
}

bool WritePrintoutPdf(const PrintoutPage& page, const std::filesystem::path& file,
                      const std::string& title) {
  const double scale = kPointsPerInch / kUnitsPerInch;
  std::vector<std::uint8_t> pdf;
  Surface surface(
      cairo_pdf_surface_create_for_stream(&Gather, &pdf, kPageWidth * scale, kPageHeight * scale));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  const bool drawn = Draw(surface.get(), page, scale);
  cairo_surface_finish(surface.get());
  const bool finished = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
  return drawn && finished && WritePicture(file, pdf);
}

}  // namespace platform::printout
