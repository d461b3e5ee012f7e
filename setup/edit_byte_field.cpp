#include "setup/edit_byte_field.h"

#include <algorithm>
#include <string>

namespace setup {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBell = 7;

void ClearField(platform::TextConsole& console, int width, int column, int row) {
  console.GotoXY(column, row);
  console.Write(std::string(static_cast<std::size_t>(width), ' '));
  console.GotoXY(column, row);
}

void ShowText(platform::TextConsole& console, const std::string& text, int width, int column,
              int row) {
  console.GotoXY(column, row);
  console.Write(text + std::string(static_cast<std::size_t>(width) - text.size(), ' '));
  console.GotoXY(column + static_cast<int>(text.size()), row);
}

// The digits as a number; anything above 255 counts as 256.
int FieldNumber(const std::string& digits) {
  int number = 0;
  for (char digit : digits) number = std::min(number * 10 + (digit - '0'), 256);
  return number;
}

}  // namespace

void EditByteField(platform::TextConsole& console, platform::Keyboard& keyboard,
                   std::uint8_t& value, int width, std::uint8_t column, std::uint8_t row) {
  const std::uint8_t oldValue = value;
  std::string text;
  ClearField(console, width, column, row);
  // The plain keyboard read: an extended key comes as 0 and then its scan code, and each of the
  // two is taken as a character of its own.
  for (;;) {
    const char ch = keyboard.ReadKey();
    if (ch == kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (ch != kEnter && ch != kEscape) {
      const bool refused = static_cast<int>(text.size()) >= width || ch < '0' || ch > '9';
      if (refused) {
        console.Write(kBell);
        continue;
      }
      text.push_back(ch);
    }
    ShowText(console, text, width, column, row);
    if (ch == kEscape) {
      value = oldValue;
      break;
    }
    if (ch == kEnter && !text.empty()) {
      const int number = FieldNumber(text);
      if (number >= 1 && number <= 255) {
        value = static_cast<std::uint8_t>(number);
        break;
      }
      // 0 starts the entry again; a number that does not fit into the byte also rings.
      if (number > 255) console.Write(kBell);
      text.clear();
      ClearField(console, width, column, row);
    }
  }
  console.GotoXY(column, row);
  console.WriteInt(value, width);
}

}  // namespace setup
