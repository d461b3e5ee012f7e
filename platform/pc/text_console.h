// The text screen of the emulated PC: video memory of 80 x 25 cells (character in code page 437,
// attribute), the window, the cursor and the colours of the writes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/pc/adapter.h"
#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

class EmulatedTextConsole final : public TextConsole {
 public:
  // bell is called for every character 7 written, leavingGraphics before a text mode is set
  // (which on the PC switches the display back from graphics).
  EmulatedTextConsole(
      Adapter adapter, std::function<void()> bell, std::function<void()> leavingGraphics = [] {});

  void TextMode(int mode) override;
  int CurrentMode() const override { return mode_; }
  int ScreenColumns() const override { return columns_; }

  void Window(int x1, int y1, int x2, int y2) override;
  void ClearWindow() override;
  void ClearToEndOfRow() override;
  void GotoXY(int column, int row) override;
  int WhereX() const override { return cursorColumn_ - left_ + 1; }
  int WhereY() const override { return cursorRow_ - top_ + 1; }

  void TextColor(int color) override;
  void TextBackground(int color) override;
  std::uint8_t TextAttr() const override { return attr_; }
  void SetTextAttr(std::uint8_t attr) override { attr_ = attr; }

  void Write(char ch) override;
  void Write(std::string_view cp437) override;
  void WriteInt(long value, int width = 0) override;
  void WriteReal(double value, int width, int decimals) override;
  void WriteLine() override;

  void SetRetraceWait(bool on) override { retraceWait_ = on; }
  bool RetraceWait() const override { return retraceWait_; }

  void SetCursorShape(int startLine, int endLine) override;

  std::span<std::uint8_t> VideoMemory(std::uint16_t segment) override;

  // The visible screen as a front end shows it.
  TextScreenView View() const;

 private:
  void SetMode(int mode);
  std::size_t CellOffset(int column, int row) const;
  void PutCell(int column, int row, std::uint8_t ch);
  void FillRow(int row, int fromColumn, int toColumn);
  void NextRow();
  void ScrollWindowUp();
  void WriteField(std::string_view text, int width);

  bool monochrome_;
  std::function<void()> bell_;
  std::function<void()> leavingGraphics_;
  std::array<std::uint8_t, kVideoBytes> memory_{};
  int mode_ = 3;
  int columns_ = kTextColumns;
  // The window and the cursor in 0-based screen coordinates, bounds inclusive.
  int left_ = 0;
  int top_ = 0;
  int right_ = kTextColumns - 1;
  int bottom_ = kTextRows - 1;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  std::uint8_t attr_ = 0x07;
  bool retraceWait_ = true;
  int cursorStart_;
  int cursorEnd_;
};

}  // namespace platform
