// DOS file names: the 8.3 form, wildcard masks and the reserved device names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name in upper case when it is a valid 8.3 name (1 to 8 characters, optionally a dot and
// 1 to 3 more, each a letter, a digit or one of !#$%&'()-@^_`{}~), otherwise nullopt.
std::optional<std::string> DosName(std::string_view name);

// Whether a valid upper-case 8.3 name matches a mask, the DOS way: name and extension are
// compared position by position, '?' takes any character or none, '*' fills the rest of its
// part with '?', and a mask without a dot matches only names without an extension. nullopt when
// the mask itself is not valid.
std::optional<bool> MatchesMask(std::string_view mask, std::string_view dosName);

enum class DosDevice { kNone, kPrinter, kNul, kUnavailable };

// The device a name opens: its base name (before any dot) LPT1 or PRN is the printer, NUL
// discards, CON, AUX, COM1 to COM4, LPT2 and LPT3 are devices this PC cannot open.
DosDevice DeviceOf(std::string_view name);

// The DOS error of a bare file name: 0 when it is usable, 3 (path not found) when it names a
// directory or a drive ('/', '\', ':', ".."), 2 (file not found) when it is no valid 8.3 name.
int CheckFileName(std::string_view name);

}  // namespace platform
