// Decodes arbitrary terminal input. The first byte picks the decoder's options, the second
// where the bytes are cut into reads; the rest is what the terminal sent. However the bytes
// arrive, in one read, byte by byte or in reads of any size, they give the same keys, and
// once the Esc delay is over nothing is left undecoded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::KeyPress;
using platform::terminal::DecodeTerminalInput;
using platform::terminal::KeyDecoderOptions;

// Feeds the reads in turn as the terminal front end does: what a read leaves undecoded waits
// for the next one; at the end the Esc delay runs out.
std::vector<KeyPress> Decode(std::string_view bytes, const std::vector<std::size_t>& reads,
                             const KeyDecoderOptions& options) {
  std::vector<KeyPress> keys;
  std::string pending;
  std::size_t at = 0;
  for (std::size_t length : reads) {
    pending.append(bytes.substr(at, length));
    at += length;
    const auto decoded = DecodeTerminalInput(pending, false, options);
    if (decoded.consumed > pending.size()) __builtin_trap();
    keys.insert(keys.end(), decoded.keys.begin(), decoded.keys.end());
    pending.erase(0, decoded.consumed);
  }
  const auto rest = DecodeTerminalInput(pending, true, options);
  if (rest.consumed != pending.size()) __builtin_trap();
  keys.insert(keys.end(), rest.keys.begin(), rest.keys.end());
  return keys;
}

// Reads of 1 to 8 bytes, their lengths drawn from the seed.
std::vector<std::size_t> ReadsOf(std::size_t total, std::uint8_t seed) {
  std::vector<std::size_t> reads;
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t left = total; left > 0;) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(left, 1 + (state >> 16) % 8);
    reads.push_back(length);
    left -= length;
  }
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const KeyDecoderOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::vector<KeyPress> whole = Decode(bytes, {bytes.size()}, options);
  if (Decode(bytes, std::vector<std::size_t>(bytes.size(), 1), options) != whole) {
    __builtin_trap();
  }
  if (Decode(bytes, ReadsOf(bytes.size(), data[1]), options) != whole) __builtin_trap();
  return 0;
}
