// Parses arbitrary text as a key script, once whole as --keys=FILE does and once line by line
// as the keys from a pipe are read: both ways give the same keys or both refuse the script with
// a message that names the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string wholeError;
  const auto whole = platform::ParseKeyScript(text, wholeError);
  if (!whole && wholeError.empty()) __builtin_trap();

  platform::KeyScriptParser parser;
  std::vector<platform::ScriptedKey> keys;
  std::string error;
  bool ok = true;
  while (ok && !text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    ok = parser.ParseLine(text.substr(0, end), keys, error);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  ok = ok && parser.Finish(error);
  if (ok != whole.has_value()) __builtin_trap();
  if (ok && keys != *whole) __builtin_trap();
  if (!ok && error != wholeError) __builtin_trap();
  return 0;
}
