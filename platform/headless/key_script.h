// The key notation of the headless front end. Keys are separated by blanks; a line that starts
// with '#' is a comment.
//   a  Z  7  ?       a plain character stands for itself; a word types its characters in turn
//   <Enter> <Esc> <Backspace> <Tab> <Space>
//   <Left> <Right> <Up> <Down> <Home> <End> <PgUp> <PgDn> <Ins> <Del>
//   <F1>..<F10> <Shift-F1>..<Shift-F10> <Ctrl-F1>..<Ctrl-F10> <Alt-F1>..<Alt-F10>
//   <Alt-A>..<Alt-Z> <Alt-0>..<Alt-9> <Ctrl-A>..<Ctrl-Z>
//   <PrintScreen>    runs the handler of interrupt 5 when its turn comes
//   <Ahead>          the next key is typed ahead: pushed together with the key before it,
//                    while the program is still busy with that one
//   <Ahead=N>        the next key is typed while the program is busy, at the N-th time it
//                    asks whether a key is waiting after the key before it was typed (or at
//                    its next wait for a key, if that comes first)
// Names in angle brackets are matched without regard to case.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

namespace platform {

struct ScriptedKey {
  enum class Kind { kKey, kPrintScreen };
  Kind kind = Kind::kKey;
  KeyPress key;
  // Typed ahead: at the given count of keyboard polls after the key before it was typed
  // (0: together with that key); nullopt: typed when the program waits for a key.
  std::optional<int> aheadPolls;
  bool operator==(const ScriptedKey&) const = default;
};

// Parses a script line by line, so that keys from a pipe are read only as they are needed.
class KeyScriptParser {
 public:
  // Appends the keys of one line. False with a message in error for a word that is no key.
  bool ParseLine(std::string_view line, std::vector<ScriptedKey>& keys, std::string& error);
  // False when the script ends with an <Ahead> that has no key after it.
  bool Finish(std::string& error) const;

 private:
  bool ParseWord(std::string_view word, std::vector<ScriptedKey>& keys, std::string& error);

  int lineNumber_ = 0;
  std::optional<int> pendingAhead_;
};

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error);

// The largest key script file that is read; a day takes a few kilobytes of keys.
inline constexpr std::size_t kMaxKeyScriptBytes = 10 * 1024 * 1024;
// The longest line of keys that is taken from a stream.
inline constexpr std::size_t kMaxKeyLineBytes = 64 * 1024;

// Reads and parses the key script file. Nothing, with the reason in error, for a directory, a
// file that cannot be read, one larger than kMaxKeyScriptBytes or a script with a fault.
std::optional<std::vector<ScriptedKey>> ReadKeyScriptFile(const std::filesystem::path& file,
                                                          std::string& error);

// Reads the next line of keys from a stream, without its line end, but never more than
// kMaxKeyLineBytes of it: a longer line is refused, so that an endless stream without line ends
// cannot fill the memory.
enum class KeyLineRead { kLine, kEnd, kTooLong };
KeyLineRead ReadKeyLine(std::istream& in, std::string& line);

// The key press of a plain character in code page 437, with its PC scan code where the
// keyboard has one.
KeyPress PlainKey(std::uint8_t character);

}  // namespace platform
