// Writes both charts of a known day as PNG files, for looking at them:
//   kv_chart_pictures DIR
// gives DIR/demand_vga.png, DIR/plant_vga.png and the same for cga and hercules.
#include <cstdio>
#include <filesystem>
#include <string>

#include "charts/demand_chart.h"
#include "charts/display_setup.h"
#include "charts/plant_output_chart.h"
#include "platform/headless/headless_front_end.h"
#include "platform/pc/emulated_pc.h"
#include "platform/picture/png_file.h"
#include "ui/program_context.h"

namespace {

struct Screen {
  const char* name;
  platform::Adapter adapter;
  int driver;
  int mode;
};

// Up to hour 14: a ramp in every hour, a breakdown at hour 7 that the total does not make up
// and one at hour 9 that it does; in hour 14 PS pumps 240 MW, K1 regulates, GT delivers 0.5 MW,
// GA 0.6 MW and KE is out of service.
void SetKnownDay(core::DayState& day) {
  day.hour = 14;
  const double demand[] = {1150, 1100, 1050, 1080, 1120, 1400, 1700, 2200,
                           2400, 2350, 2300, 2450, 2400, 2100, 1900};
  const double total[] = {1150, 1120, 1000, 1080, 1200, 1400, 1650, 1700,
                          2300, 2350, 2350, 2400, 2420, 2100, 1850};
  for (int i = 0; i <= 14; ++i) {
    day.demand[i] = demand[i];
    day.totalOutput[i] = total[i];
  }
  day.breakdownHour[7] = true;
  day.breakdownHour[9] = true;
  auto& out = day.output[14];
  out[core::kPS] = -240;
  out[core::kGT] = 0.5;
  out[core::kGA] = 0.6;
  out[core::kOE] = 150;
  out[core::kK1] = 250;
  out[core::kK2] = 300;
  out[core::kK3] = 600;
  out[core::kLW] = 37;
  day.autoActive[14][core::kK1] = true;
  day.outOfService[14][core::kKE] = true;
  day.startUpLeft[core::kGT] = 1;
  day.startUpLeft[core::kOE] = 2;
}

bool WritePictures(const Screen& screen, const std::filesystem::path& dir) {
  std::string error;
  auto keys = platform::ParseKeyScript("m m", error);
  if (!keys) return false;
  const std::filesystem::path shots = dir / (std::string("shots_") + screen.name);
  std::filesystem::create_directories(shots);
  platform::HeadlessFrontEnd frontEnd(*keys, {shots});
  platform::PcConfig config;
  config.adapter = screen.adapter;
  platform::EmulatedPc pc(std::move(config), frontEnd);
  ui::ProgramContext ctx(pc);
  int driver = screen.driver;
  int mode = screen.mode;
  pc.Gfx().InitGraph(driver, mode, "");
  if (pc.Gfx().GraphResult() != 0) return false;
  ctx.display.graphDriver = screen.driver;
  ctx.display.graphMode = screen.mode;
  ctx.display.xScale = static_cast<double>(pc.Gfx().GetMaxX()) / 320.0;
  ctx.display.yScale = static_cast<double>(pc.Gfx().GetMaxY()) / 200.0;
  pc.Gfx().RestoreCrtMode();
  charts::ApplyColorScheme(ctx);
  SetKnownDay(ctx.day);
  charts::ShowDemandChart(ctx, ' ');
  charts::ShowPlantOutputChart(ctx);
  frontEnd.FinishScreenFiles();
  std::filesystem::rename(shots / "0001.png",
                          dir / (std::string("demand_") + screen.name + ".png"));
  std::filesystem::rename(shots / "0002.png", dir / (std::string("plant_") + screen.name + ".png"));
  std::filesystem::remove_all(shots);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kv_chart_pictures DIR\n");
    return 2;
  }
  const Screen screens[] = {{"vga", platform::Adapter::kVga, 9, 1},
                            {"cga", platform::Adapter::kCga, 1, 2},
                            {"hercules", platform::Adapter::kHerc, 7, 0}};
  for (const Screen& screen : screens) {
    if (!WritePictures(screen, argv[1])) {
      std::fprintf(stderr, "%s: graphics did not start\n", screen.name);
      return 1;
    }
  }
  return 0;
}
