/*
 * Drives the terminal through ncurses, and writes straight to standard output what ncurses does
 * not handle: cursor shapes and pictures. Open starts the screen and reads the terminal's
 * abilities, Put then fills stdscr cell by cell, and Update sends the changes and sets the cursor.
 * Resize and Repaint mark the screen for a full redraw at the next Update. WriteAt belongs after
 * an Update, because it returns the cursor to the place that ncurses recorded in curscr.
 */
#include "platform/terminal/curses_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <unordered_map>

#include "platform/terminal/glyph_fallback.h"

namespace platform::terminal {
namespace {

// A capability string of the terminal description, without its padding delays; "" if absent.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    // Padding looks like $<5>, so "ab$<5>c" becomes "abc": p moves to the '>' and the loop's ++p
    // steps past it. Without a closing '>' the characters are kept.
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  // write may take only a part, so each round goes on at the first byte not yet sent.
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// DECSCUSR shapes: blinking block and blinking underline, as the PC's cursor blinks.
constexpr int kBlockShape = 1;
constexpr int kUnderlineShape = 3;

}  // namespace

struct CursesScreen::Impl {
  SCREEN* screen = nullptr;
  bool utf8 = false;
  bool lineDrawing = false;
  ColorDepth depth = ColorDepth::kNone;
  std::string setCursorShape;    // Ss, with the shape as parameter
  std::string resetCursorShape;  // Se
  std::string moveCursor;        // cup
  bool shapeChanged = false;
  // Starts as hidden to match the curs_set(0) in Open.
  CursorShape shownShape = CursorShape::kHidden;
  // Remembers wcrtomb's answer for each character; mutable because CanShow is const.
  mutable std::unordered_map<char32_t, bool> showable;
};

CursesScreen::CursesScreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<CursesScreen> CursesScreen::Open(std::string& error) {
  // Has to come before newterm: ncurses takes its character encoding from the locale, and so do
  // nl_langinfo and wcrtomb later.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error =
        "der Terminaltyp ist unbekannt: TERM ist nicht gesetzt / the terminal type is not known: "
        "TERM is not set";
    return nullptr;
  }
  // Unlike initscr, newterm returns null on failure instead of ending the process, so the reason
  // can reach the caller.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("der Terminaltyp \"") + term + "\" ist unbekannt / the terminal type \"" +
            term + "\" is not known";
    return nullptr;
  }
  set_term(screen);
  auto impl = std::make_unique<Impl>();
  impl->screen = screen;
  // From here on self owns the screen, so the early return below leaves curses mode and frees the
  // screen through the destructor.
  std::unique_ptr<CursesScreen> self(new CursesScreen(std::move(impl)));
  self->impl_->moveCursor = Capability("cup");
  if (self->impl_->moveCursor.empty()) {
    error = std::string("der Terminaltyp \"") + term +
            "\" kann den Cursor nicht setzen / the terminal type \"" + term +
            "\" cannot place the cursor";
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  // Keeps ncurses from breaking off an update because input is waiting.
  typeahead(-1);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  if (has_colors()) start_color();
  // The window's own size, even where LINES and COLUMNS are set in the environment.
  self->Resize();
  Impl& s = *self->impl_;
  s.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  s.lineDrawing = !Capability("acsc").empty();
  // COLORS has its value only after start_color.
  s.depth = DepthFromColorCount(has_colors(), COLORS);
  s.setCursorShape = Capability("Ss");
  s.resetCursorShape = Capability("Se");
  return self;
}

CursesScreen::~CursesScreen() {
  if (impl_->shapeChanged) WriteAll(impl_->resetCursorShape);
  endwin();
  delscreen(impl_->screen);
}

int CursesScreen::Columns() const {
  return COLS;
}
int CursesScreen::Rows() const {
  return LINES;
}
bool CursesScreen::Utf8() const {
  return impl_->utf8;
}
ColorDepth CursesScreen::Depth() const {
  return impl_->depth;
}

bool CursesScreen::CanShow(char32_t glyph) const {
  if (impl_->utf8 || glyph < 0x80) return true;
  const auto known = impl_->showable.find(glyph);
  if (known != impl_->showable.end()) return known->second;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const bool can =
      std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
  impl_->showable.emplace(glyph, can);
  return can;
}

void CursesScreen::Resize() {
  winsize size{};
  // A size of zero means that the terminal does not know it; ncurses then keeps the size it has.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
}

void CursesScreen::Put(int column, int row, const Cell& cell) {
  const TerminalColors colors = MapColors(cell.foreground, cell.background, impl_->depth);
  attr_t attributes = A_NORMAL;
  if (colors.bold) attributes |= A_BOLD;
  if (colors.reverse) attributes |= A_REVERSE;
  if (cell.underline) attributes |= A_UNDERLINE;
  // alloc_pair returns the existing pair if these colours already have one; on failure pair 0, the
  // default colours, is used.
  int pair =
      impl_->depth == ColorDepth::kNone ? 0 : alloc_pair(colors.foreground, colors.background);
  if (pair < 0) pair = 0;
  wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
  if (!CanShow(cell.glyph)) {
    const GlyphFallback fallback = FallbackFor(cell.glyph);
    if (fallback.acs != 0 && impl_->lineDrawing) {
      text[0] = static_cast<wchar_t>(fallback.acs);
      // Without this attribute the plain letter would appear, such as q in place of a horizontal
      // line.
      attributes |= A_ALTCHARSET;
    } else {
      text[0] = static_cast<wchar_t>(fallback.ascii);
    }
  }
  cchar_t shown;
  // The pair goes through the last argument, which takes an int and overrides the short one before
  // it.
  setcchar(&shown, text, attributes, 0, &pair);
  mvwadd_wch(stdscr, row, column, &shown);
}

void CursesScreen::Update(const Cursor& cursor) {
  const bool visible = cursor.shape != CursorShape::kHidden;
  if (visible) wmove(stdscr, cursor.row, cursor.column);
  if (cursor.shape != impl_->shownShape) curs_set(visible ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
  // Written after doupdate so that it follows ncurses' own output. Hiding the cursor changes
  // shownShape, so a block that was hidden gets its shape sent again when it returns.
  if (visible && cursor.shape != impl_->shownShape && !impl_->setCursorShape.empty()) {
    const int shape = cursor.shape == CursorShape::kBlock ? kBlockShape : kUnderlineShape;
    WriteAll(tiparm(impl_->setCursorShape.c_str(), shape));
    impl_->shapeChanged = true;
  }
  impl_->shownShape = cursor.shape;
}

void CursesScreen::Bell() {
  beep();
}

CellPixels CursesScreen::CellSize() const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return CellPixelsOf(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel);
}

void CursesScreen::Repaint() {
  clearok(curscr, TRUE);
}

void CursesScreen::WriteAt(int column, int row, const std::string& bytes) {
  int cursorRow = 0;
  int cursorColumn = 0;
  getyx(curscr, cursorRow, cursorColumn);
  // Anything still buffered in stdout has to go out first, since WriteAll bypasses that buffer.
  std::fflush(stdout);
  // tiparm reuses its result buffer, so this result is copied into out before the second call.
  std::string out = tiparm(impl_->moveCursor.c_str(), row, column);
  out += bytes;
  out += tiparm(impl_->moveCursor.c_str(), cursorRow, cursorColumn);
  WriteAll(out);
}

std::string CursesScreen::RestoreSequence() const {
  // Capability queries the current terminal, so the string has to be fetched while the screen is
  // open.
  return impl_->resetCursorShape + Capability("sgr0") + Capability("cnorm") + Capability("rmcup");
}

}  // namespace platform::terminal
