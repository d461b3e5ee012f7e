// The name of a day file: typed as letters only, and kept off the DOS device names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/program_context.h"

namespace storage {

// Returned by ReadFileName when the player pressed ESC; no typed name contains "&".
inline constexpr std::string_view kCancelMarker = "&";

// Reads 1 to maxLength letters at (x, y) in the current colours and returns them in upper case,
// or the cancel marker when ESC was pressed.
std::string ReadFileName(ui::ProgramContext& ctx, std::uint8_t maxLength, std::uint8_t x,
                         std::uint8_t y);

// Appends "&" to a name that DOS would take for a device.
void GuardDeviceName(std::string& name);

}  // namespace storage
