// Placeholder until the chart is drawn: owner replaces this file.
#include "charts/plant_output_chart.h"

namespace charts {
void ShowPlantOutputChart(ui::ProgramContext&) {}
}  // namespace charts
