// Writes the seed corpus of the fuzz target into the directory given: a new day, and a day
// in the afternoon with a regulating plant, a breakdown and pumping.
#include <cstdio>
#include <string>

#include "core/day_rules.h"
#include "tests/core/core_test_support.h"

namespace {

bool WriteDay(const std::string& path, const core::DayState& day) {
  const core::DayImage image = core::EncodeDayState(day);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  return std::fclose(file) == 0 && written;
}

core::DayState Afternoon() {
  core_test::CyclingRandom random({0.41, 0.87, 0.13, 0.002, 0.66, 0.29, 0.95});
  core_test::SilentSound sound;
  core::DayState day = core_test::StartedDay(random);
  core_test::EnterValue(day, core::kK1, 300);
  core_test::EnterValue(day, core::kK2, 600);
  core_test::EnterValue(day, core::kPS, -280);
  for (day.hour = 0; day.hour < 15; ++day.hour) {
    if (day.hour == 4) core_test::EnterAuto(day, core::kK1);
    if (day.hour == 10) core_test::EnterValue(day, core::kPS, 450);
    core::RunHourPass(day, random, sound);
  }
  return day;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  core_test::CyclingRandom random({0.5});
  const bool ok = WriteDay(dir + "/new_day.kv2", core_test::StartedDay(random)) &&
                  WriteDay(dir + "/afternoon.kv2", Afternoon());
  if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
