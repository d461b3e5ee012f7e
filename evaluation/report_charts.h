// The charts of a day's page in the class report, drawn with cairo in points.
#pragma once

#include <cairo.h>

#include <string>

#include "core/day_state.h"

namespace evaluation {

struct ChartBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The range of megawatts that a chart's axis shows.
struct PowerScale {
  double bottom = 0;
  double top = 0;
};

// Demand and delivered output of hours 0..lastHour, with the hours of a shortfall shaded red
// and those of a surplus yellow, the breakdowns marked with the plant code, and the best
// plan's delivered output beside them when there is one.
void DrawDemandChart(cairo_t* cr, const ChartBox& box, const core::DayState& day, int lastHour,
                     const core::DayState* bestPlan);

// The output of the plants per hour, stacked; the pumping of PS below the zero line.
void DrawPlantOutputChart(cairo_t* cr, const ChartBox& box, const core::DayState& day, int lastHour,
                          const PowerScale& scale, const std::string& title);

// The scale that the plant output charts of these days share.
PowerScale PlantOutputScale(const core::DayState& day, const core::DayState* bestPlan,
                            int lastHour);

// The plants' colours, named by their codes, in one line.
void DrawPlantLegend(cairo_t* cr, double x, double y, const core::DayState& day);

}  // namespace evaluation
