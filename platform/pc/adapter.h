// The graphics hardware of the emulated PC.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class Adapter {
  kNone,
  kCga,
  kMcga,
  kEga,
  kEga64,
  kEgaMono,
  kIbm8514,
  kHerc,
  kAtt400,
  kVga,
  kPc3270,
};

// The adapter named by the option --adapter: none, cga, mcga, ega, ega64, egamono, ibm8514,
// herc, att400, vga, pc3270 (any case).
std::optional<Adapter> ParseAdapterName(std::string_view name);

// The monochrome adapters keep their text memory at B000h and have no 40-column mode.
constexpr bool AdapterIsMonochrome(Adapter adapter) {
  return adapter == Adapter::kEgaMono || adapter == Adapter::kHerc;
}

}  // namespace platform
