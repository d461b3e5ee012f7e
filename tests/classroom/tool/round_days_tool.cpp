// Writes the records that a pupil's page hands in for a round's day (see round_days.h), one
// after the other, for the page test and the load benchmark: kv_classroom_days SEED PLAYER FILE.
#include <fstream>
#include <iostream>
#include <string>

#include "common/parse_number.h"
#include "tests/classroom/round_days.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kv_classroom_days SEED PLAYER FILE\n";
    return 2;
  }
  const auto seed = platform::ParseNumber<std::uint64_t>(argv[1]);
  const auto player = platform::ParseNumber<int>(argv[2]);
  if (!seed || !player) {
    std::cerr << "kv_classroom_days: SEED and PLAYER are whole numbers\n";
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary);
  for (const auto& record : classroom_test::RoundDayRecords(*seed, *player)) {
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
  }
  out.close();
  if (!out) {
    std::cerr << "kv_classroom_days: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
