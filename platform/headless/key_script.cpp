#include "platform/headless/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

// Scan codes of the printable ASCII characters on the PC keyboard; 0 where it has no key.
constexpr std::array<std::uint8_t, 128> MakeScanTable() {
  std::array<std::uint8_t, 128> scan{};
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    for (std::size_t i = 0; i < kRows[row].size(); ++i) {
      const char c = kRows[row][i];
      scan[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(kRowStart[row] + i);
      scan[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<std::uint8_t>(kRowStart[row] + i);
    }
  }
  constexpr std::string_view kDigits = "1234567890";
  constexpr std::string_view kShiftedDigits = "!@#$%^&*()";
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    scan[static_cast<std::size_t>(kDigits[i])] = static_cast<std::uint8_t>(2 + i);
    scan[static_cast<std::size_t>(kShiftedDigits[i])] = static_cast<std::uint8_t>(2 + i);
  }
  constexpr std::pair<std::string_view, std::uint8_t> kPunctuation[] = {
      {"-_", 12}, {"=+", 13},  {"[{", 26}, {"]}", 27}, {";:", 39}, {"'\"", 40},
      {"`~", 41}, {"\\|", 43}, {",<", 51}, {".>", 52}, {"/?", 53}, {" ", 57}};
  for (const auto& [characters, code] : kPunctuation) {
    for (char c : characters) scan[static_cast<std::size_t>(c)] = code;
  }
  return scan;
}

constexpr std::array<std::uint8_t, 128> kScan = MakeScanTable();

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

ScriptedKey Extended(int scan) {
  return {ScriptedKey::Kind::kKey, {0, static_cast<std::uint8_t>(scan)}, {}};
}

// <F1>..<F10> after a prefix, with the scan code of F1 in that group.
std::optional<ScriptedKey> FunctionKey(std::string_view name, std::string_view prefix, int f1) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  if (!name.starts_with('f')) return std::nullopt;
  const auto n = Number(name.substr(1));
  if (!n || *n < 1 || *n > 10) return std::nullopt;
  return Extended(f1 + *n - 1);
}

std::optional<ScriptedKey> NamedKey(const std::string& name) {
  static constexpr std::pair<std::string_view, KeyPress> kNames[] = {
      {"enter", {13, 28}}, {"esc", {27, 1}},  {"backspace", {8, 14}}, {"tab", {9, 15}},
      {"space", {32, 57}}, {"left", {0, 75}}, {"right", {0, 77}},     {"up", {0, 72}},
      {"down", {0, 80}},   {"home", {0, 71}}, {"end", {0, 79}},       {"pgup", {0, 73}},
      {"pgdn", {0, 81}},   {"ins", {0, 82}},  {"del", {0, 83}},
  };
  for (const auto& [text, key] : kNames) {
    if (name == text) return ScriptedKey{ScriptedKey::Kind::kKey, key, {}};
  }
  if (name == "printscreen") return ScriptedKey{ScriptedKey::Kind::kPrintScreen, {}, {}};
  static constexpr std::pair<std::string_view, int> kFunctionGroups[] = {
      {"", 59}, {"shift-", 84}, {"ctrl-", 94}, {"alt-", 104}};
  for (const auto& [prefix, f1] : kFunctionGroups) {
    if (auto key = FunctionKey(name, prefix, f1)) return key;
  }
  if (name.size() == 5 && name.starts_with("alt-")) {
    const char c = name[4];
    if (c >= 'a' && c <= 'z') return Extended(kScan[static_cast<std::size_t>(c)]);
    // Alt with the digits of the top row: 120 for 1 up to 128 for 9, then 129 for 0.
    if (c >= '1' && c <= '9') return Extended(120 + (c - '1'));
    if (c == '0') return Extended(129);
  }
  if (name.size() == 6 && name.starts_with("ctrl-") && name[5] >= 'a' && name[5] <= 'z') {
    const char c = name[5];
    return ScriptedKey{ScriptedKey::Kind::kKey,
                       {static_cast<std::uint8_t>(c - 'a' + 1), kScan[static_cast<std::size_t>(c)]},
                       {}};
  }
  return std::nullopt;
}

}  // namespace

KeyPress PlainKey(std::uint8_t character) {
  return {character, character < kScan.size() ? kScan[character] : std::uint8_t{0}};
}

bool KeyScriptParser::ParseLine(std::string_view line, std::vector<ScriptedKey>& keys,
                                std::string& error) {
  ++lineNumber_;
  if (line.starts_with('#')) return true;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return true;
    const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
    if (!ParseWord(line.substr(at, end - at), keys, error)) return false;
    at = end;
  }
}

bool KeyScriptParser::ParseWord(std::string_view word, std::vector<ScriptedKey>& keys,
                                std::string& error) {
  const auto fail = [&](std::string_view why) {
    error = "line " + std::to_string(lineNumber_) + ": " + std::string(why) + " '" +
            std::string(word) + "'";
    return false;
  };
  const auto add = [&](ScriptedKey key) {
    key.aheadPolls = std::exchange(pendingAhead_, std::nullopt);
    keys.push_back(key);
  };
  if (word.size() > 2 && word.front() == '<' && word.back() == '>') {
    const std::string name = Lower(word.substr(1, word.size() - 2));
    if (name == "ahead" || name.starts_with("ahead=")) {
      const auto polls = name == "ahead" ? std::optional<int>(0) : Number(name.substr(6));
      if (!polls || *polls < 0) return fail("the count of polls is no number");
      if (pendingAhead_) return fail("two type-ahead marks in a row at");
      pendingAhead_ = polls;
      return true;
    }
    const auto key = NamedKey(name);
    if (!key) return fail("unknown key");
    add(*key);
    return true;
  }
  // Only characters of code page 437 survive the way there and back.
  const std::string cp437 = Cp437(word);
  if (Cp437ToUtf8(cp437) != word) return fail("a character that the PC cannot type in");
  for (char c : cp437) add({ScriptedKey::Kind::kKey, PlainKey(static_cast<std::uint8_t>(c)), {}});
  return true;
}

bool KeyScriptParser::Finish(std::string& error) const {
  if (!pendingAhead_) return true;
  error = "the script ends with a type-ahead mark and no key after it";
  return false;
}

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error) {
  KeyScriptParser parser;
  std::vector<ScriptedKey> keys;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (!parser.ParseLine(text.substr(0, end), keys, error)) return std::nullopt;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (!parser.Finish(error)) return std::nullopt;
  return keys;
}

}  // namespace platform
