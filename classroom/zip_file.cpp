/*
 * Builds the archive in memory in one pass. Each entry's header, name and bytes go to out, while
 * its directory record gathers in a second buffer; that buffer follows the last entry, and the end
 * record tells where it starts.
 */
#include "classroom/zip_file.h"

#include <zlib.h>

namespace classroom {
namespace {

// Low byte first on every host: 0x0403 is written as 03 04.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Version 1.0, no flags, stored, the DOS date 1 January 1980: the same days give the same file.
void PutEntryHeader(std::vector<std::uint8_t>& out, const ZipEntry& entry, std::uint32_t crc) {
  Put16(out, 10);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  // Years since 1980 from bit 9, the month from bit 5, the day below: 33.
  Put16(out, (0 << 9) | (1 << 5) | 1);
  Put32(out, crc);
  // Compressed and uncompressed size, equal because the bytes are stored.
  Put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
  Put32(out, static_cast<std::uint32_t>(entry.bytes.size()));
  Put16(out, static_cast<std::uint32_t>(entry.name.size()));
  Put16(out, 0);
}

}  // namespace

std::vector<std::uint8_t> ZipFile(const std::vector<ZipEntry>& entries) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> directory;
  for (const ZipEntry& entry : entries) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, entry.bytes.data(), static_cast<uInt>(entry.bytes.size())));
    // Taken before the header is appended. If the first entry has a 5-byte name and 10 bytes, the
    // second starts at 30 + 5 + 10 = 45.
    const auto offset = static_cast<std::uint32_t>(out.size());
    Put32(out, 0x04034b50);
    PutEntryHeader(out, entry, crc);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());

    Put32(directory, 0x02014b50);
    // Only the directory record has this extra version field ahead of the shared ones.
    Put16(directory, 10);
    PutEntryHeader(directory, entry, crc);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory.insert(directory.end(), entry.name.begin(), entry.name.end());
  }
  // Must be read before the directory is appended.
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // The entries on this disk, then in the whole archive.
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);
  return out;
}

}  // namespace classroom
