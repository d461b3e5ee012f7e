// The classroom's own pages, built into the program from classroom/web.
#pragma once

#include <span>
#include <string_view>

namespace classroom {

struct EmbeddedFile {
  std::string_view name;
  std::string_view body;
};

std::span<const EmbeddedFile> EmbeddedFiles();

}  // namespace classroom
