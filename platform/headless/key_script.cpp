/*
 * Turns key scripts into lists of scripted keys. A script is split into lines and these into words
 * at blanks; a word in angle brackets names a key or marks the next one as typed ahead, and any
 * other word is typed character by character. The parser keeps the line number and an open
 * type-ahead mark between lines, so one parser must see all lines in order and be asked at the end
 * whether a mark was left over. Whole files and single lines from a stream take the same path
 * through it, each with a size limit applied while reading.
 */
#include "platform/headless/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/cp437.h"
#include "common/parse_number.h"
#include "platform/pc/pc_keyboard.h"

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for negative values, which bytes of UTF-8 text become
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

ScriptedKey Key(KeyPress key) {
  return {ScriptedKey::Kind::kKey, key, {}};
}

// <F1>..<F10> after the prefix of a modifier.
std::optional<ScriptedKey> FunctionKeyNamed(std::string_view name, std::string_view prefix,
                                            KeyModifier modifier) {
  // For shift-f3 with the prefix shift-, f3 remains and gives 3. The range check comes before the
  // lookup, whose result is dereferenced unchecked; f11 is thus no key.
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  if (!name.starts_with('f')) return std::nullopt;
  const auto n = ParseNumber<int>(name.substr(1));
  if (!n || *n < 1 || *n > 10) return std::nullopt;
  return Key(*FunctionKey(*n, modifier));
}

// Expects the name in lower case and without its brackets, as ParseWord passes it.
std::optional<ScriptedKey> NamedKey(const std::string& name) {
  static constexpr std::pair<std::string_view, KeyPress> kKeys[] = {
      {"enter", kEnterKey}, {"esc", kEscKey},     {"backspace", kBackspaceKey},
      {"tab", kTabKey},     {"space", kSpaceKey},
  };
  for (const auto& [text, key] : kKeys) {
    if (name == text) return Key(key);
  }
  static constexpr std::pair<std::string_view, NavigationKey> kNavigationKeys[] = {
      {"left", NavigationKey::kLeft},   {"right", NavigationKey::kRight},
      {"up", NavigationKey::kUp},       {"down", NavigationKey::kDown},
      {"home", NavigationKey::kHome},   {"end", NavigationKey::kEnd},
      {"pgup", NavigationKey::kPageUp}, {"pgdn", NavigationKey::kPageDown},
      {"ins", NavigationKey::kInsert},  {"del", NavigationKey::kDelete},
  };
  for (const auto& [text, key] : kNavigationKeys) {
    if (name == text) return Key(NavigationKeyPress(key));
  }
  if (name == "printscreen") return ScriptedKey{ScriptedKey::Kind::kPrintScreen, {}, {}};
  static constexpr std::pair<std::string_view, KeyModifier> kFunctionGroups[] = {
      {"", KeyModifier::kNone},
      {"shift-", KeyModifier::kShift},
      {"ctrl-", KeyModifier::kCtrl},
      {"alt-", KeyModifier::kAlt}};
  // The empty prefix fits every name, but the f demanded next keeps shift-f3 from matching it.
  for (const auto& [prefix, modifier] : kFunctionGroups) {
    if (auto key = FunctionKeyNamed(name, prefix, modifier)) return key;
  }
  // The notation has Alt only with letters and digits, Ctrl only with letters.
  if (name.size() == 5 && name.starts_with("alt-")) {
    const char c = name[4];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Key(*AltKey(c));
  }
  if (name.size() == 6 && name.starts_with("ctrl-") && name[5] >= 'a' && name[5] <= 'z') {
    return Key(*CtrlKey(name[5]));
  }
  return std::nullopt;
}

// The whole file, at most limit bytes of it; false with the reason in error.
bool ReadWhole(const std::filesystem::path& file, std::size_t limit, std::string& text,
               std::string& error) {
  const auto failed = [&](const std::string& why) {
    error = "Tasten aus " + file.string() + " nicht lesbar / cannot read the keys from " +
            file.string() + ": " + why;
    return false;
  };
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(std::strerror(errno));
  struct stat info {};
  // Opening a directory for reading can succeed, so it is caught here to give a plain reason.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return failed("ein Ordner / it is a directory");
  }
  // Read on to one byte past the limit, which tells a file at the limit from a longer one.
  std::array<char, 65536> chunk{};
  text.clear();
  while (text.size() <= limit) {
    // With a limit of 100000 bytes, a long file is read as 65536 and then 34465 bytes. The text
    // then holds 100001, which ends the loop and is refused below; a file of exactly 100000 ends
    // at the empty read instead.
    const std::size_t want = std::min(chunk.size(), limit + 1 - text.size());
    const ssize_t n = ::read(fd, chunk.data(), want);
    // A read interrupted by a signal has delivered nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The error code is saved first, since close may overwrite it.
      const int why = errno;
      ::close(fd);
      return failed(std::strerror(why));
    }
    if (n == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (text.size() > limit) {
    const std::string megabytes = std::to_string(limit / (1024 * 1024));
    return failed("eine Tastenfolge hat höchstens " + megabytes +
                  " MB / a key script has at most " + megabytes + " MB");
  }
  return true;
}

}  // namespace

KeyPress PlainKey(std::uint8_t character) {
  return AsciiKey(static_cast<char>(character));
}

bool KeyScriptParser::ParseLine(std::string_view line, std::vector<ScriptedKey>& keys,
                                std::string& error) {
  // Comment and blank lines count too, so that the number in an error message is that of the line
  // in the script.
  ++lineNumber_;
  // Only a # in the first column starts a comment; after a blank or within a word it is typed like
  // any other character.
  if (line.starts_with('#')) return true;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return true;
    // The last word has no blank after it, and the search then gives npos, which the minimum turns
    // into the end of the line. Carriage returns count as blanks, so lines ending in CR LF work
    // too.
    const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
    if (!ParseWord(line.substr(at, end - at), keys, error)) return false;
    at = end;
  }
}

bool KeyScriptParser::ParseWord(std::string_view word, std::vector<ScriptedKey>& keys,
                                std::string& error) {
  const auto fail = [&](std::string_view why) {
    error = "Zeile/line " + std::to_string(lineNumber_) + ": " + std::string(why) + " '" +
            std::string(word) + "'";
    return false;
  };
  const auto add = [&](ScriptedKey key) {
    // The exchange takes the mark away, so that it applies to one key only: after <ahead=3>, the
    // word ab gives a the count 3 and b none.
    key.aheadPolls = std::exchange(pendingAhead_, std::nullopt);
    keys.push_back(key);
  };
  // Brackets need something between them, so <> is typed as two characters.
  if (word.size() > 2 && word.front() == '<' && word.back() == '>') {
    const std::string name = Lower(word.substr(1, word.size() - 2));
    if (name == "ahead" || name.starts_with("ahead=")) {
      // A bare <ahead> means 0 polls, so the key comes together with the one before it. That
      // differs from no mark at all, where the key comes only at a wait.
      const auto polls = name == "ahead" ? std::optional<int>(0) : ParseNumber<int>(name.substr(6));
      if (!polls || *polls < 0)
        return fail("die Zahl der Abfragen ist keine Zahl / the count of polls is no number");
      if (pendingAhead_)
        return fail("zwei Vorausmarken hintereinander / two type-ahead marks in a row at");
      pendingAhead_ = polls;
      return true;
    }
    const auto key = NamedKey(name);
    if (!key) return fail("unbekannte Taste / unknown key");
    add(*key);
    return true;
  }
  // Only characters of code page 437 survive the way there and back.
  const std::string cp437 = Cp437(word);
  if (Cp437ToUtf8(cp437) != word)
    return fail(
        "ein Zeichen, das der PC nicht tippen kann / a character that the PC cannot type in");
  // Code page 437 has one byte per character, so each byte is one key, even where the character
  // takes several bytes in UTF-8.
  for (char c : cp437) add({ScriptedKey::Kind::kKey, PlainKey(static_cast<std::uint8_t>(c)), {}});
  return true;
}

// A mark may stand at the end of one line and its key on the next, so only the end of the script
// shows that the key is missing.
bool KeyScriptParser::Finish(std::string& error) const {
  if (!pendingAhead_) return true;
  error =
      "die Tastenfolge endet mit einer Vorausmarke ohne Taste danach / the script ends with a "
      "type-ahead mark and no key after it";
  return false;
}

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error) {
  KeyScriptParser parser;
  std::vector<ScriptedKey> keys;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (!parser.ParseLine(text.substr(0, end), keys, error)) return std::nullopt;
    // The minimum covers a last line without a newline, where skipping one more character would go
    // past the end of the text.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (!parser.Finish(error)) return std::nullopt;
  return keys;
}

std::optional<std::vector<ScriptedKey>> ReadKeyScriptFile(const std::filesystem::path& file,
                                                          std::string& error) {
  std::string text;
  if (!ReadWhole(file, kMaxKeyScriptBytes, text, error)) return std::nullopt;
  auto keys = ParseKeyScript(text, error);
  // Only parse errors get the file name added, since the messages of ReadWhole already carry it.
  if (!keys) error = file.string() + ": " + error;
  return keys;
}

// Reads byte by byte, so that the limit stops an endless line before it fills memory and nothing
// after the newline is taken from the stream buffer.
KeyLineRead ReadKeyLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return KeyLineRead::kEnd;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; the next call then finds nothing and
      // reports the end.
      return line.empty() ? KeyLineRead::kEnd : KeyLineRead::kLine;
    }
    if (c == '\n') return KeyLineRead::kLine;
    // Checked after the newline, so a line of exactly the limit is accepted and only one more byte
    // makes it too long.
    if (line.size() == kMaxKeyLineBytes) return KeyLineRead::kTooLong;
    line += static_cast<char>(c);
  }
}

}  // namespace platform
