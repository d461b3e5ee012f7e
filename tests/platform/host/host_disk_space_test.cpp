/*
 * Checks how the bytes of a host disk become the counts that are reported: first ReportedBytes on
 * fixed numbers, then ReadHostDiskSpace on a real temporary folder. The size of that disk is
 * unknown here, so the second test checks ranges and compares with a reading by the standard
 * library.
 */
#include "platform/host/host_disk_space.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/platform/test_support.h"

namespace platform {
namespace {

TEST(HostDiskSpaceTest, ByteCountsAboveNineDigitsShowAsTheLargestNineDigitNumber) {
  // 999'999'999 passes unchanged and one byte more is held there. The last two, 2^31 and 2^64-1,
  // would turn negative if they were narrowed to a signed type before the cap.
  const std::pair<std::uint64_t, std::int64_t> cases[] = {
      {0, 0},
      {10000, 10000},
      {999'999'999, 999'999'999},
      {1'000'000'000, 999'999'999},
      {2'147'483'648, 999'999'999},
      {std::numeric_limits<std::uint64_t>::max(), 999'999'999},
  };
  for (const auto& [host, reported] : cases) EXPECT_EQ(ReportedBytes(host), reported) << host;
}

TEST(HostDiskSpaceTest, TheFileSystemOfADirectoryIsAskedAndAMissingOneIsNot) {
  testing::TempDir dir;
  const std::optional<HostDiskSpace> space = ReadHostDiskSpace(dir.Path());
  ASSERT_TRUE(space);
  EXPECT_GT(space->capacity, 0);
  EXPECT_GE(space->available, 0);
  EXPECT_LE(space->available, space->capacity);
  EXPECT_LE(space->capacity, kLargestReportedBytes);
  // The host's own count, read another way: a disk with room to spare shows the cap.
  const std::filesystem::space_info host = std::filesystem::space(dir.Path());
  // Other processes may write between the two readings, so nothing is compared from half the cap
  // to twice the cap.
  if (host.available > 2 * static_cast<std::uintmax_t>(kLargestReportedBytes)) {
    EXPECT_EQ(space->available, kLargestReportedBytes);
  } else if (host.available < static_cast<std::uintmax_t>(kLargestReportedBytes) / 2) {
    EXPECT_LT(space->available, kLargestReportedBytes);
  }
  EXPECT_FALSE(ReadHostDiskSpace(dir.Path() / "missing"));
}

}  // namespace
}  // namespace platform
