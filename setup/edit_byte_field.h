// The edit of one value of the printer set-up screen, as a decimal number typed in place.
#pragma once

#include <cstdint>

#include "platform/pc/pc.h"

namespace setup {

// Edits value in the field of width columns at (column, row): digits, Backspace, Enter to take
// a number from 1 to 255, Escape to keep the old value. Refused characters ring the bell; 0 or
// a number above 255 empties the field for a new entry. Ends with the value right-aligned in
// the field.
void EditByteField(platform::TextConsole& console, platform::Keyboard& keyboard,
                   std::uint8_t& value, int width, std::uint8_t column, std::uint8_t row);

}  // namespace setup
