// Parses arbitrary command lines (arguments separated by NUL bytes) as the launcher does. Every
// line is either taken, with the program's own arguments kept in order, or refused with a
// message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/launcher/launch_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\0'), text.size());
    args.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  std::string error;
  const auto options = platform::ParseLaunchOptions(args, "/start", error);
  if (!options) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::vector<std::string> own;
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) own.push_back(arg);
  }
  if (options->pc.args != own || !options->pc.drives[2]) __builtin_trap();
  return 0;
}
