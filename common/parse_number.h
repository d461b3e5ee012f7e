// Whole numbers in option values and key scripts: the whole text must be the number.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace platform
