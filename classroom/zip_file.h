// A ZIP file of stored (uncompressed) entries: the class's day files in one download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace classroom {

struct ZipEntry {
  std::string name;  // ASCII, without folders
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> ZipFile(const std::vector<ZipEntry>& entries);

}  // namespace classroom
