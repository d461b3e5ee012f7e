// The terminal's output through ncurses: cells in the terminal's colours and character set, the
// cursor in its shape, the bell. Input is not read through ncurses: the front end reads the raw
// bytes and decodes them itself.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_pictures.h"

namespace platform::terminal {

class CursesScreen {
 public:
  // Takes over the terminal on standard input and output (raw mode, no echo, the alternate
  // screen); nullptr with the reason in error when the terminal cannot be used.
  static std::unique_ptr<CursesScreen> Open(std::string& error);
  ~CursesScreen();  // the terminal as it was: mode, cursor, colours, normal screen
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  int Columns() const;
  int Rows() const;
  bool Utf8() const;
  ColorDepth Depth() const;
  // Whether the locale can show the character (otherwise it is drawn by its fallback).
  bool CanShow(char32_t glyph) const;

  // After a change of the window size: takes the new size; the next update redraws everything.
  void Resize();
  void Put(int column, int row, const Cell& cell);
  // Brings the terminal up to date and puts the cursor where and how it belongs.
  void Update(const Cursor& cursor);
  void Bell();

  // The size of a cell in pixels, as the terminal reports it (a common size if it does not).
  CellPixels CellSize() const;
  // The next update redraws the whole screen from a cleared one (which also wipes pictures).
  void Repaint();
  // Writes bytes that ncurses knows nothing of (a picture) at the cell, after an update; the
  // cursor goes back to where ncurses has it.
  void WriteAt(int column, int row, const std::string& bytes);

  // The bytes that put the terminal back to normal without ncurses (for a crash).
  std::string RestoreSequence() const;

 private:
  struct Impl;
  explicit CursesScreen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::terminal
