#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/cp437.h"
#include "platform/font8x8.h"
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
// with glyph pixels of 1/72 inch.
void DrawNotes(cairo_t* cr, const std::vector<std::string>& notes) {
  std::vector<std::string> shown(notes.begin(),
                                 notes.begin() + std::min(notes.size(), kNotesShown));
  if (notes.size() > kNotesShown) {
    shown.push_back("und " + std::to_string(notes.size() - kNotesShown) + " weitere Stellen");
  }
  constexpr int kGlyphPixel = kUnitsPerInch / 72;
  constexpr int kLineHeight = 10 * kGlyphPixel;
  int y = kPageHeight - kPageMargin / 2 - kLineHeight * static_cast<int>(shown.size());
  for (const std::string& note : shown) {
    int x = kPageMargin;
    for (char ch : Cp437(note)) {
      const Glyph8x8& glyph = kFont8x8[static_cast<std::uint8_t>(ch)];
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          if ((glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1) {
            cairo_rectangle(cr, x + column * kGlyphPixel, y + row * kGlyphPixel, kGlyphPixel,
                            kGlyphPixel);
          }
        }
      }
      x += 8 * kGlyphPixel;
    }
    y += kLineHeight;
  }
  cairo_set_source_rgb(cr, 0.8, 0.0, 0.0);
  cairo_fill(cr);
}

// Draws the page in units of 1/2160 inch; the caller has scaled the context to its surface.
void DrawPage(cairo_t* cr, const PrintoutPage& page) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  for (const DotRun& run : page.dots) cairo_rectangle(cr, run.x, run.y, run.width, run.height);
  cairo_fill(cr);
  DrawNotes(cr, page.notes);
}

bool Draw(cairo_surface_t* surface, const PrintoutPage& page, double scale) {
  Context cr(cairo_create(surface));
  cairo_scale(cr.get(), scale, scale);
  DrawPage(cr.get(), page);
  return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PrintoutPicturesSupported() {
  return true;
}

bool WritePrintoutPng(const PrintoutPage& page, const std::filesystem::path& file) {
  const double scale = static_cast<double>(kPictureDpi) / kUnitsPerInch;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             static_cast<int>(kPageWidth * scale),
                                             static_cast<int>(kPageHeight * scale)));
  if (!Draw(surface.get(), page, scale)) return false;
  return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WritePrintoutPdf(const PrintoutPage& page, const std::filesystem::path& file) {
  const double scale = kPointsPerInch / kUnitsPerInch;
  Surface surface(cairo_pdf_surface_create(file.c_str(), kPageWidth * scale, kPageHeight * scale));
  if (!Draw(surface.get(), page, scale)) return false;
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::printout
