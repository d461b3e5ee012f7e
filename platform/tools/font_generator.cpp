// Build tool: writes the C++ table of an 8-pixel-wide font of the PC, one glyph per code page 437
// character, from PC console fonts (PSF1, gzip-compressed).
//
//   font_generator --height N --header PATH --namespace NS OUTPUT.cpp FONT.psf.gz [FONT...]
//
// The table is kFont8xN of Glyph8xN, declared in the header PATH within namespace NS. Each
// character takes its glyph from the first font that draws it as a glyph of its own (the code
// point comes first in the glyph's list); console fonts also list characters they lack under the
// glyph of a look-alike (the double frame lines under the single ones), and such a glyph is
// taken only where no font has its own. A character that the first font lacks is looked up in
// the further fonts in order, by its code point and then by an alternative one. Glyphs of fonts
// taller than N lines are squeezed to N lines. A character found nowhere fails the build.
#include <zlib.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"

namespace {

struct PsfFont {
  int height = 0;
  std::vector<std::uint8_t> bitmaps;  // height bytes per glyph
  std::map<char32_t, std::size_t> glyphOf;
  std::map<char32_t, bool> ownGlyph;  // the code point comes first in its glyph's list
};

struct GzipCloser {
  gzFile file;
  ~GzipCloser() { gzclose(file); }
};

std::optional<std::vector<std::uint8_t>> ReadGzip(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  GzipCloser closer{file};
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk{};
  for (;;) {
    const int n = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
  return bytes;
}

// PSF1: magic 36 04, mode byte (bit 0: 512 glyphs, bit 1 or 2: Unicode table), glyph height;
// then the bitmaps and, per glyph, 16-bit code points ended by FFFF, with FFFE opening
// sequences of combined characters, which are skipped.
std::optional<PsfFont> ParsePsf1(const std::vector<std::uint8_t>& data) {
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) return std::nullopt;
  const std::uint8_t mode = data[2];
  PsfFont font;
  font.height = data[3];
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  const std::size_t bitmapBytes = count * static_cast<std::size_t>(font.height);
  if ((mode & 0x06) == 0 || data.size() < 4 + bitmapBytes) return std::nullopt;
  font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(bitmapBytes));
  std::size_t glyph = 0;
  bool inSequence = false;
  bool first = true;
  for (std::size_t i = 4 + bitmapBytes; i + 1 < data.size() && glyph < count; i += 2) {
    const char32_t unit = data[i] | (data[i + 1] << 8);
    if (unit == 0xFFFF) {
      ++glyph;
      inSequence = false;
      first = true;
    } else if (unit == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      if (font.glyphOf.emplace(unit, glyph).second) font.ownGlyph[unit] = first;
      first = false;
    }
  }
  return font;
}

std::optional<PsfFont> LoadFont(const char* path) {
  const auto bytes = ReadGzip(path);
  if (!bytes) return std::nullopt;
  return ParsePsf1(*bytes);
}

using Glyph = std::vector<std::uint8_t>;  // the rows from the top

// Glyph rows of a font of the table's height as they are; a taller font's rows are joined in
// groups (bits OR-ed), which keeps every stroke of the glyph.
std::optional<Glyph> GlyphFor(const PsfFont& font, char32_t codePoint, int height, bool ownOnly) {
  const auto found = font.glyphOf.find(codePoint);
  if (found == font.glyphOf.end()) return std::nullopt;
  if (ownOnly && !font.ownGlyph.at(codePoint)) return std::nullopt;
  const auto rows = static_cast<std::size_t>(height);
  const std::size_t base = found->second * static_cast<std::size_t>(font.height);
  const std::size_t linesPerRow = static_cast<std::size_t>(font.height) / rows;
  Glyph glyph(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t k = 0; k < linesPerRow; ++k) {
      glyph[row] |= font.bitmaps[base + row * linesPerRow + k];
    }
  }
  return glyph;
}

// Characters that some fonts hold under a neighbouring code point of the same shape.
std::optional<char32_t> AlternativeCodePoint(char32_t codePoint) {
  switch (codePoint) {
    case 0x25BA:  // black right-pointing pointer
      return 0x25B6;
    case 0x25C4:  // black left-pointing pointer
      return 0x25C0;
    default:
      return std::nullopt;
  }
}

// The first font is looked up by the code point only: a font may hold a different shape under
// the alternative code point (an arrow for the pointer).
std::optional<Glyph> FindGlyphIn(const std::vector<PsfFont>& fonts, char32_t codePoint, int height,
                                 bool ownOnly) {
  if (auto glyph = GlyphFor(fonts.front(), codePoint, height, ownOnly)) return glyph;
  const auto other = AlternativeCodePoint(codePoint);
  for (std::size_t f = 1; f < fonts.size(); ++f) {
    if (auto glyph = GlyphFor(fonts[f], codePoint, height, ownOnly)) return glyph;
    if (other) {
      if (auto glyph = GlyphFor(fonts[f], *other, height, ownOnly)) return glyph;
    }
  }
  return std::nullopt;
}

std::optional<Glyph> FindGlyph(const std::vector<PsfFont>& fonts, char32_t codePoint, int height) {
  if (auto glyph = FindGlyphIn(fonts, codePoint, height, true)) return glyph;
  return FindGlyphIn(fonts, codePoint, height, false);
}

struct Options {
  int height = 0;
  std::string header;
  std::string nameSpace;
  std::string output;
  std::vector<const char*> fonts;

  std::string Size() const { return "8x" + std::to_string(height); }
};

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i + 1 < argc && std::string_view(argv[i]).starts_with("--"); i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--height") {
      const auto height = Number(value);
      if (!height || *height < 1 || *height > 32) return std::nullopt;
      options.height = *height;
    } else if (name == "--header") {
      options.header = value;
    } else if (name == "--namespace") {
      options.nameSpace = value;
    } else {
      return std::nullopt;
    }
  }
  if (options.height == 0 || options.header.empty() || options.nameSpace.empty()) {
    return std::nullopt;
  }
  if (argc - i < 2) return std::nullopt;
  options.output = argv[i];
  options.fonts.assign(argv + i + 1, argv + argc);
  return options;
}

bool WriteTable(const Options& options, const std::array<Glyph, 256>& glyphs) {
  std::ofstream out(options.output);
  out << "// Generated by "
      << "font_generator"
      << " from the console fonts of console-setup-linux.\n"
         "#include \""
      << options.header << "\"\n\nnamespace " << options.nameSpace
      << " {\n\n"
         "const std::array<Glyph"
      << options.Size() << ", 256> kFont" << options.Size() << " = {{\n";
  for (std::size_t c = 0; c < glyphs.size(); ++c) {
    out << "    {{";
    for (std::size_t row = 0; row < glyphs[c].size(); ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", glyphs[c][row]);
      out << hex << (row + 1 < glyphs[c].size() ? ", " : "");
    }
    char note[16];
    std::snprintf(note, sizeof note, "%02X", static_cast<unsigned>(c));
    out << "}},  // " << note << "\n";
  }
  out << "}};\n\n}  // namespace " << options.nameSpace << "\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s --height N --header PATH --namespace NS OUTPUT.cpp FONT.psf.gz "
                 "[FURTHER_FONT.psf.gz...]\n",
                 argv[0]);
    return 2;
  }
  const std::string tool = "font_generator";
  std::vector<PsfFont> fonts;
  for (const char* path : options->fonts) {
    auto font = LoadFont(path);
    if (!font || font->height == 0 || font->height % options->height != 0) {
      std::fprintf(stderr,
                   "%s: %s is no PSF1 font with a Unicode table and a multiple of %d lines\n",
                   tool.c_str(), path, options->height);
      return 1;
    }
    fonts.push_back(std::move(*font));
  }
  // Character 0 stays blank.
  std::array<Glyph, 256> glyphs;
  glyphs.fill(Glyph(static_cast<std::size_t>(options->height)));
  bool complete = true;
  for (std::size_t c = 1; c < glyphs.size(); ++c) {
    auto glyph = FindGlyph(fonts, platform::kCp437[c], options->height);
    if (!glyph) {
      std::fprintf(stderr, "%s: no glyph for U+%04X (code page 437 %02X)\n", tool.c_str(),
                   static_cast<unsigned>(platform::kCp437[c]), static_cast<unsigned>(c));
      complete = false;
      continue;
    }
    glyphs[c] = std::move(*glyph);
  }
  if (!complete) return 1;
  if (!WriteTable(*options, glyphs)) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool.c_str(), options->output.c_str());
    return 1;
  }
  return 0;
}
