// The keys of a script written in the key notation, for tests that type them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"

namespace platform::testing {

inline std::vector<ScriptedKey> Script(std::string_view text) {
  std::string error;
  auto keys = ParseKeyScript(text, error);
  EXPECT_TRUE(keys) << error;
  return keys.value_or(std::vector<ScriptedKey>{});
}

}  // namespace platform::testing
