// Scripted days of the simulator one after another in one process, on one headless front end,
// as a long scripted session plays them: each day on a new emulated PC, all keys from one
// script. For measuring the memory with /usr/bin/time -v; it prints what it ran.
// Usage: kv_headless_days DAYS [--keep-screens]
//   --keep-screens: every screen stays in memory, as the tests that look at them ask for
#include <stdlib.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "tests/bench/scripted_day.h"

namespace {

int PlayDay(platform::HeadlessFrontEnd& frontEnd, const std::filesystem::path& drive, int seed) {
  platform::PcConfig config;
  config.seed = static_cast<std::uint64_t>(seed);
  config.drives[2] = drive;
  config.printerFile = drive / "LPT1.PRN";
  return bench::RunSimulator(frontEnd, std::move(config));
}

}  // namespace

int main(int argc, char** argv) {
  int days = 0;
  const std::string_view count = argc > 1 ? argv[1] : "";
  const auto parsed = std::from_chars(count.data(), count.data() + count.size(), days);
  const bool keep = argc > 2 && std::string_view(argv[2]) == "--keep-screens";
  if (parsed.ec != std::errc() || days < 1 || argc > 3 || (argc == 3 && !keep)) {
    std::fprintf(stderr, "usage: kv_headless_days DAYS [--keep-screens]\n");
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "kv_days_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path drive = pattern;

  // Read from a file as the keys of standard input are read, line by line as they are needed.
  const std::filesystem::path keyFile = drive / "days.keys";
  {
    std::ofstream keys(keyFile);
    for (int day = 0; day < days; ++day) keys << bench::DayKeys() << '\n';
  }
  std::ifstream script(keyFile);
  platform::HeadlessFrontEnd frontEnd(script, {{}, keep});
  int ended = 0;
  for (int day = 0; day < days; ++day) ended += PlayDay(frontEnd, drive, day + 1) == 0;

  std::error_code ignored;
  std::filesystem::remove_all(drive, ignored);
  std::printf("%d days played, %d ended with exit code 0, %zu waits for a key, %zu screens kept\n",
              days, ended, frontEnd.Waits(), frontEnd.Snapshots().size());
  return ended == days ? 0 : 1;
}
