// The text-screen operations that every screen of the simulator uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/program_context.h"

namespace ui {

void FlushKeyboard(ProgramContext& ctx);
void ClearRows(ProgramContext& ctx, std::uint8_t fromRow, std::uint8_t toRow);
void SetBlink(ProgramContext& ctx, char ch);
void ShowCursor(ProgramContext& ctx, int mode);
void NormalColors(ProgramContext& ctx);
void SetColorPair(ProgramContext& ctx, std::uint8_t pair);
void SetTextScreen(ProgramContext& ctx, int mode);
void SaveTextScreen(ProgramContext& ctx, std::uint8_t slot);
void RestoreTextScreen(ProgramContext& ctx, std::uint8_t slot);
void WriteSpaces(ProgramContext& ctx, int count);
void WriteRepeated(ProgramContext& ctx, int count, char ch);
std::string Blanks(std::uint8_t count);
std::string Repeated(char ch, std::uint8_t count);
// Columns first, then rows.
void DrawFrame(ProgramContext& ctx, int kind, std::uint8_t x1, std::uint8_t x2, std::uint8_t y1,
               std::uint8_t y2);

// Writes a text given in UTF-8 at the cursor, in code page 437.
void WriteText(ProgramContext& ctx, std::string_view utf8);
// Places the cursor and writes a text given in UTF-8.
void WriteAt(ProgramContext& ctx, int column, int row, std::string_view utf8);

}  // namespace ui
