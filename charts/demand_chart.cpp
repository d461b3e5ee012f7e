// Placeholder until the chart is drawn: owner replaces this file.
#include "charts/demand_chart.h"

namespace charts {
void ShowDemandChart(ui::ProgramContext&, char) {}
}  // namespace charts
