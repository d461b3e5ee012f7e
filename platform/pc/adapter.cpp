/*
 * Turns an adapter's name into its enum value by a search through a fixed table that ignores case.
 */
#include "platform/pc/adapter.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform {

std::optional<Adapter> ParseAdapterName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Adapter>, 11> kNames = {{
      {"none", Adapter::kNone},
      {"cga", Adapter::kCga},
      {"mcga", Adapter::kMcga},
      {"ega", Adapter::kEga},
      {"ega64", Adapter::kEga64},
      {"egamono", Adapter::kEgaMono},
      {"ibm8514", Adapter::kIbm8514},
      {"herc", Adapter::kHerc},
      {"att400", Adapter::kAtt400},
      {"vga", Adapter::kVga},
      {"pc3270", Adapter::kPc3270},
  }};
  // The table is in lower case, so "VGA" is compared as "vga". std::tolower is undefined for
  // negative values, hence the cast to unsigned char first.
  std::string lower;
  for (char c : name)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const auto& [text, adapter] : kNames) {
    if (text == lower) return adapter;
  }
  return std::nullopt;
}

}  // namespace platform
