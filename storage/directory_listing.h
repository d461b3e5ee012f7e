// The grid of the day files on the current drive, shown before a day is loaded.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/program_context.h"

namespace storage {

// Lists the names (without extension) of the files matching mask, columns to a row, from
// (left, top), each cellWidth columns from the previous one. The list stops at the last row of
// the screen. When no file is found, shows why, waits for Enter and leaves the search's error
// code in status; otherwise status is 0. Arguments that leave no room for the grid end the
// program.
void ListDirectory(ui::ProgramContext& ctx, std::string_view mask, std::uint8_t rightEdge,
                   std::uint8_t cellWidth, std::uint8_t columns, std::uint8_t left,
                   std::uint8_t top, int& status);

}  // namespace storage
