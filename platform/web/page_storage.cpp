/*
 * Puts a drive C: file into the browser's storage before its rename takes effect, and passes on
 * copies of the day that decode.
 */
#include "platform/web/page_storage.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/day_state.h"
#include "platform/web/page_bridge.h"

namespace platform::web {

int PageHostCalls::Rename(const char* from, const char* to) {
  const std::filesystem::path target(to);
  if (target.parent_path() == driveC_) {
    std::ifstream file(from, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // A file that did not open ends here instead of being stored as an empty one.
    if (!file.good() && !file.eof()) {
      errno = EIO;
      return -1;
    }
    if (!StoreDriveFile(target.filename().string(), bytes)) {
      errno = ENOSPC;
      return -1;
    }
  }
  return HostCalls::Rename(from, to);
}

void PageDayJournal::KeepDay(std::span<const std::uint8_t> dayImage) {
  core::DayState day{};
  if (!core::DecodeDayState(dayImage, day)) return;
  // The day keeps its hour 24 after the results: the second copy of that hour is the
  // finished day.
  const bool finished = day.hour == core::kLastHour && lastHour_ == core::kLastHour;
  // Set only after the comparison: with kLastHour coming twice, the first copy gives false and the
  // second true.
  lastHour_ = day.hour;
  KeepDayCopy(dayImage, day.hour, finished);
}

}  // namespace platform::web
