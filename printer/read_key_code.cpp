/*
 * Reads one key press and names it: a nonzero character stands for itself, while a zero announces
 * a scan code that ExtendedKeyCode looks up in kExtendedKeys.
 */
#include "printer/read_key_code.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace printer {
namespace {

struct ExtendedKey {
  std::uint8_t scan;
  std::string_view code;
};

constexpr std::array<ExtendedKey, 50> kExtendedKeys = {{
    {72, "pu"},  {75, "pl"},  {77, "pr"},  {80, "pd"},  {59, "f1"},  {60, "f2"},  {61, "f3"},
    {62, "f4"},  {63, "f5"},  {64, "f6"},  {65, "f7"},  {66, "f8"},  {67, "f9"},  {68, "f0"},
    {16, "aq"},  {17, "aw"},  {18, "ae"},  {19, "ar"},  {20, "at"},  {21, "ay"},  {22, "au"},
    {23, "ai"},  {24, "ao"},  {25, "ap"},  {30, "aa"},  {31, "as"},  {32, "ad"},  {33, "af"},
    {34, "ag"},  {35, "ah"},  {36, "aj"},  {37, "ak"},  {38, "al"},  {44, "az"},  {45, "ax"},
    {46, "ac"},  {47, "av"},  {48, "ab"},  {49, "an"},  {50, "am"},  {120, "a1"}, {121, "a2"},
    {122, "a3"}, {123, "a4"}, {124, "a5"}, {125, "a6"}, {126, "a7"}, {127, "a8"}, {128, "a9"},
    {129, "a0"},
}};

constexpr char kUnknownKeyPrefix = 'x';

std::string ExtendedKeyCode(std::uint8_t scan) {
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.scan == scan) return std::string(key.code);
  }
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  // The two halves of the byte pick the digits: 133 is 0x85 and gives "x85". Three characters can
  // never match a two-letter code.
  return {kUnknownKeyPrefix, kHexDigits[scan >> 4], kHexDigits[scan & 0x0F]};
}

}  // namespace

std::string ReadKeyCode(platform::Keyboard& keyboard) {
  const char first = keyboard.ReadKey();
  if (first != 0) return std::string(1, first);
  // The second read takes the scan code that follows the zero. Where char is signed, the cast
  // keeps codes from 128 up, such as 129 for "a0", from turning negative.
  return ExtendedKeyCode(static_cast<std::uint8_t>(keyboard.ReadKey()));
}

}  // namespace printer
