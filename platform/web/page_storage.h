// What the program keeps in the browser's storage: drive C:'s files, written there as the save
// completes, so that a save that does not fit fails as on a full disk, and the page's own copy
// of the day at the start of every hour and after the results.
#pragma once

#include <filesystem>

#include "platform/host/host_io.h"
#include "platform/launcher/day_journal.h"

namespace platform::web {

// The host's calls, except that a file renamed into drive C:'s directory is kept in the
// browser's storage first: the rename fails with ENOSPC when the browser refuses it.
class PageHostCalls final : public HostCalls {
 public:
  explicit PageHostCalls(std::filesystem::path driveC) : driveC_(std::move(driveC)) {}
  int Rename(const char* from, const char* to) override;

 private:
  std::filesystem::path driveC_;
};

// The page's copy of the day: each copy replaces the run's copy before it.
class PageDayJournal final : public DayJournal {
 public:
  void KeepDay(std::span<const std::uint8_t> dayImage) override;

 private:
  int lastHour_ = -1;
};

}  // namespace platform::web
