// Parses arbitrary text as a key script, once whole as --keys=FILE does and once line by line
// as the keys from a pipe are read (ReadKeyLine): both ways give the same keys or both refuse the
// script with a message that names the line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string wholeError;
  const auto whole = platform::ParseKeyScript(text, wholeError);
  if (!whole && wholeError.empty()) __builtin_trap();

  std::istringstream pipe{std::string(text)};
  platform::KeyScriptParser parser;
  std::vector<platform::ScriptedKey> keys;
  std::string error;
  std::string line;
  bool ok = true;
  platform::KeyLineRead read = platform::KeyLineRead::kEnd;
  while (ok && (read = platform::ReadKeyLine(pipe, line)) == platform::KeyLineRead::kLine) {
    ok = parser.ParseLine(line, keys, error);
  }
  // A line too long for a pipe is refused there, whatever the whole script holds.
  if (ok && read == platform::KeyLineRead::kTooLong) return 0;
  ok = ok && parser.Finish(error);
  if (ok != whole.has_value()) __builtin_trap();
  if (ok && keys != *whole) __builtin_trap();
  if (!ok && error != wholeError) __builtin_trap();
  return 0;
}
