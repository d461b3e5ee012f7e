#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "platform/font8x8.h"
#include "platform/host_io.h"
#include "platform/png_file.h"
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
  for (const DotRun& run : Stacked(page.dots)) {
    cairo_rectangle(cr, run.x, run.y, run.width, run.height);
  }
  cairo_fill(cr);
  DrawNotes(cr, page.notes);
}

bool Draw(cairo_surface_t* surface, const PrintoutPage& page, double scale) {
  Context cr(cairo_create(surface));
  cairo_scale(cr.get(), scale, scale);
  DrawPage(cr.get(), page);
  return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

// The file that cairo writes a picture into. Every write and the close are checked: cairo's
// own file output leaves the failure of its last, buffered write unreported, and with it a
// picture cut short on a full disk.
class PictureFile {
 public:
  explicit PictureFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}
  ~PictureFile() { Close(); }
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  static cairo_status_t Write(void* self, const unsigned char* data, unsigned int length) {
    auto& file = *static_cast<PictureFile*>(self);
    file.failed_ = file.failed_ || file.fd_ < 0 || !WriteAll(file.fd_, {data, length});
    return file.failed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  }

  // True when the file was opened and took every byte.
  bool Close() {
    if (fd_ < 0) return false;
    failed_ = ::close(fd_) != 0 || failed_;
    fd_ = -1;
    return !failed_;
  }

 private:
  int fd_;
  bool failed_ = false;
};

}  // namespace

bool PrintoutPicturesSupported() {
  return true;
}

bool WritePrintoutPng(const PrintoutPage& page, const std::filesystem::path& file) {
  const double scale = static_cast<double>(kPictureDpi) / kUnitsPerInch;
  const int width = static_cast<int>(kPageWidth * scale);
  const int height = static_cast<int>(kPageHeight * scale);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (!Draw(surface.get(), page, scale)) return false;
  cairo_surface_flush(surface.get());
  // A page has two or three colours: with libpng it is written with a palette, which is many
  // times faster than cairo's own full-colour file. Rows of RGB24 are 0xRRGGBB words side by side.
  if (PngSupported() && cairo_image_surface_get_stride(surface.get()) == width * 4) {
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    return WritePngRgb(file, width, height,
                       std::span(pixels, static_cast<std::size_t>(width) * height));
  }
  PictureFile out(file);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface.get(), &PictureFile::Write, &out);
  return out.Close() && status == CAIRO_STATUS_SUCCESS;
}

bool WritePrintoutPdf(const PrintoutPage& page, const std::filesystem::path& file) {
  const double scale = kPointsPerInch / kUnitsPerInch;
  PictureFile out(file);
  Surface surface(cairo_pdf_surface_create_for_stream(&PictureFile::Write, &out, kPageWidth * scale,
                                                      kPageHeight * scale));
  const bool drawn = Draw(surface.get(), page, scale);
  cairo_surface_finish(surface.get());
  const bool finished = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
  return out.Close() && drawn && finished;
}

}  // namespace platform::printout
