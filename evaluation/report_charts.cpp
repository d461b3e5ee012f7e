/*
 * Draws the report's charts with cairo: demand against delivered output as curves, and the plants'
 * outputs as stacked bars, with their legends. A scale is settled first, either inside the demand
 * chart or by PlantOutputScale for the caller to pass in; Plot then maps hours and megawatts to
 * page positions for the drawing helpers. Colour, line width, dash and font stay set in the cairo
 * context between calls, so a helper sets what it needs and switches dashes off again when done.
 * Later drawing covers earlier drawing, which fixes the order of the calls.
 */
#include "evaluation/report_charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "common/cp437.h"
#include "evaluation/number_format.h"

namespace evaluation {
namespace {

struct Rgb {
  double r, g, b;
};

// One colour per plant, PS to LW.
constexpr std::array<Rgb, core::kPlantSlots> kPlantColors = {{
    {0, 0, 0},
    {0.20, 0.40, 0.80},  // PS
    {0.85, 0.20, 0.15},  // GT
    {0.95, 0.55, 0.10},  // GA
    {0.55, 0.35, 0.20},  // OE
    {0.35, 0.35, 0.35},  // K1
    {0.55, 0.55, 0.55},  // K2
    {0.15, 0.15, 0.15},  // K3
    {0.60, 0.30, 0.70},  // KE
    {0.30, 0.75, 0.80},  // LW
}};

constexpr Rgb kDemandColor = {0, 0, 0};
constexpr Rgb kDeliveredColor = {0.10, 0.30, 0.85};
constexpr Rgb kBestColor = {0.10, 0.60, 0.20};
constexpr Rgb kBreakdownColor = {0.80, 0.00, 0.00};
constexpr int kHours = core::kLastHour + 1;
constexpr double kAxisFont = 6.5;
constexpr double kTitleFont = 8.5;

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Here y is the baseline, and alignRight is the share of the text's width that lies left of x: 0
// starts the text at x, 0.5 centres it, 1 ends it there.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size,
          double alignRight = 0) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - alignRight * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

// The megawatt step between grid lines that gives at most eight of them.
double GridStep(double span) {
  // The steps are tried in rising order, so the finest one that fits wins: a span of 1000 would
  // need ten steps of 100, but only five of 200, and gets 200. An empty span gives 100, so the
  // result is never 0 and callers can divide by it.
  for (double step : {100.0, 200.0, 250.0, 500.0, 1000.0}) {
    if (span / step <= 8) return step;
  }
  double step = 2000;
  while (span / step > 8) step *= 10;
  return step;
}

// The scales reach no further than the plants can: a value beyond is drawn at the edge.
constexpr double kHighestScale = 5000;
constexpr double kLowestScale = -1000;

// The plotting area inside the box, with room for the axis labels and the title.
class Plot {
 public:
  // The margins take 40 of the box's width and 28 of its height, so a box must be larger than that
  // to leave room to plot.
  Plot(const ChartBox& box, const PowerScale& scale)
      : left_(box.x + 34),
        right_(box.x + box.width - 6),
        top_(box.y + 14),
        bottom_(box.y + box.height - 14),
        scale_(scale) {}

  // Curves run from edge to edge, with hour 0 on the left border and the last hour on the right
  // one. Bars instead need a slot for each hour, one more than there are intervals, so the two
  // kinds of chart place the same hour differently.
  double X(double hour) const { return left_ + (right_ - left_) * hour / core::kLastHour; }
  // The middle of an hour's bar.
  double BarX(int hour) const { return left_ + (right_ - left_) * (hour + 0.5) / kHours; }
  double BarWidth() const { return (right_ - left_) / kHours * 0.8; }
  double Y(double megawatts) const {
    const double shown = std::clamp(megawatts, scale_.bottom, scale_.top);
    // Page positions grow downwards, so more megawatts give a smaller y: on a scale of 0 to 1000
    // between top 100 and bottom 200, 250 MW lies at 175. The scale's top must lie above its
    // bottom, or this divides by 0.
    return bottom_ - (bottom_ - top_) * (shown - scale_.bottom) / (scale_.top - scale_.bottom);
  }
  double Left() const { return left_; }
  double Right() const { return right_; }
  double Top() const { return top_; }
  double Bottom() const { return bottom_; }

  void DrawFrame(cairo_t* cr, const std::string& title, bool barHours) const {
    cairo_set_line_width(cr, 0.3);
    const double step = GridStep(scale_.top - scale_.bottom);
    // Starts at the first multiple of the step inside the scale, so that a line falls on 0 when
    // the scale holds it: a bottom of -300 with step 200 starts at -200. The 0.5 keeps the top
    // line despite rounding in the sums.
    for (double mw = std::ceil(scale_.bottom / step) * step; mw <= scale_.top + 0.5; mw += step) {
      SetColor(cr, {0.75, 0.75, 0.75});
      cairo_move_to(cr, left_, Y(mw));
      cairo_line_to(cr, right_, Y(mw));
      cairo_stroke(cr);
      SetColor(cr, {0, 0, 0});
      Text(cr, left_ - 3, Y(mw) + 2, GermanNumber(mw), kAxisFont, 1);
    }
    for (int h = 0; h <= core::kLastHour; h += 2) {
      const double x = barHours ? BarX(h) : X(h);
      Text(cr, x + 1.8, bottom_ + 8, std::to_string(h), kAxisFont, 0.5);
    }
    SetColor(cr, {0, 0, 0});
    cairo_set_line_width(cr, 0.6);
    cairo_rectangle(cr, left_, top_, right_ - left_, bottom_ - top_);
    cairo_stroke(cr);
    // Bold is for the title alone; the face goes back to normal below because later texts take
    // whatever face is set.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, left_, top_ - 4, title, kTitleFont);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Text(cr, left_ - 3, top_ - 4, "MW", kAxisFont, 1);
  }

 private:
  double left_, right_, top_, bottom_;
  PowerScale scale_;
};

void Curve(cairo_t* cr, const Plot& plot, const core::HourArray<double>& values, int lastHour,
           const Rgb& color, double width, bool dashed) {
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  const double dash[] = {3, 2};
  // A count of 0 turns dashing off, so the same call serves solid curves.
  cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
  for (int h = 0; h <= lastHour; ++h) {
    if (h == 0) {
      cairo_move_to(cr, plot.X(h), plot.Y(values[h]));
    } else {
      cairo_line_to(cr, plot.X(h), plot.Y(values[h]));
    }
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, dash, 0, 0);
}

void FillPolygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points,
                 const Rgb& color) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
    first = false;
  }
  cairo_close_path(cr);
  SetColor(cr, color, 0.4);
  cairo_fill(cr);
}

// A gap of 0 counts as surplus, but it arrives here only when both ends of a stretch are 0, where
// the shaded area is empty.
const Rgb& GapColor(double gap) {
  static constexpr Rgb kShortfall = {0.95, 0.25, 0.2};
  static constexpr Rgb kSurplus = {0.95, 0.75, 0.1};
  return gap < 0 ? kShortfall : kSurplus;
}

// Shades the area between the demand and the delivered output: red where output falls short,
// yellow where it exceeds the demand. Where the curves cross, the stretch is split there.
void ShadeGaps(cairo_t* cr, const Plot& plot, const core::DayState& day, int lastHour) {
  // Each turn shades the stretch from h to h + 1, so it stops one short of lastHour.
  for (int h = 0; h < lastHour; ++h) {
    const double g0 = day.totalOutput[h] - day.demand[h];
    const double g1 = day.totalOutput[h + 1] - day.demand[h + 1];
    const double x0 = plot.X(h);
    const double x1 = plot.X(h + 1);
    auto demandY = [&](double t) {
      return plot.Y(day.demand[h] + t * (day.demand[h + 1] - day.demand[h]));
    };
    auto outputY = [&](double t) {
      return plot.Y(day.totalOutput[h] + t * (day.totalOutput[h + 1] - day.totalOutput[h]));
    };
    // Without a change of sign inside the stretch, one polygon is enough. If one end has no gap,
    // the polygon shrinks to a triangle and the other end decides the colour.
    if ((g0 < 0) == (g1 < 0) || g0 == 0 || g1 == 0) {
      FillPolygon(cr, {{x0, outputY(0)}, {x1, outputY(1)}, {x1, demandY(1)}, {x0, demandY(0)}},
                  GapColor(g0 != 0 ? g0 : g1));
      continue;
    }
    // The share of the stretch at which the gap, taken as a straight line, reaches 0: from -100 to
    // 300 it is -100 / -400 = 0.25. The signs differ here, so the divisor cannot be 0.
    const double t = g0 / (g0 - g1);
    const double xc = x0 + t * (x1 - x0);
    // Demand and output are equal at the crossing, so demandY(t) gives the corner for both curves.
    FillPolygon(cr, {{x0, outputY(0)}, {xc, demandY(t)}, {x0, demandY(0)}}, GapColor(g0));
    FillPolygon(cr, {{xc, demandY(t)}, {x1, outputY(1)}, {x1, demandY(1)}}, GapColor(g1));
  }
}

void MarkBreakdowns(cairo_t* cr, const Plot& plot, const core::DayState& day, int lastHour) {
  const double dash[] = {2, 1.5};
  for (int h = 0; h < lastHour; ++h) {
    std::string codes;
    for (int p = 1; p <= core::kPlants; ++p) {
      // Only the change into being out of service counts, so a lasting outage is marked once and
      // one already present at hour 0 not at all. The mark stands at h, the hour before the plant
      // is first out; plants failing together share one line.
      if (!day.outOfService[h + 1][p] || day.outOfService[h][p]) continue;
      if (!codes.empty()) codes += " ";
      codes += platform::Cp437ToUtf8(day.plantCode[p].View());
    }
    if (codes.empty()) continue;
    SetColor(cr, kBreakdownColor);
    cairo_set_line_width(cr, 0.8);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, plot.X(h), plot.Top());
    cairo_line_to(cr, plot.X(h), plot.Bottom());
    cairo_stroke(cr);
    cairo_set_dash(cr, dash, 0, 0);
    Text(cr, plot.X(h) + 1.5, plot.Top() + 7, "Störfall " + codes, kAxisFont);
  }
}

void LegendEntry(cairo_t* cr, double& x, double y, const Rgb& color, const std::string& text,
                 bool dashed) {
  SetColor(cr, color);
  cairo_set_line_width(cr, 1.2);
  const double dash[] = {3, 2};
  cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
  cairo_move_to(cr, x, y - 2);
  cairo_line_to(cr, x + 14, y - 2);
  cairo_stroke(cr);
  cairo_set_dash(cr, dash, 0, 0);
  SetColor(cr, {0, 0, 0});
  // The size must be set before measuring, since the extents depend on it.
  cairo_set_font_size(cr, kAxisFont);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  Text(cr, x + 17, y, text, kAxisFont);
  // Moves the caller's x past the sample line, the text and a gap, so the next entry follows on: a
  // text 30 wide moves it by 57.
  x += 17 + extents.x_advance + 10;
}

double DemandChartTop(const core::DayState& day, const core::DayState* bestPlan, int lastHour) {
  double top = 0;
  for (int h = 0; h <= lastHour; ++h) {
    top = std::max({top, day.demand[h], day.totalOutput[h]});
    if (bestPlan) top = std::max(top, bestPlan->totalOutput[h]);
  }
  // Capping before the step is chosen keeps an extreme value from coarsening the grid.
  top = std::min(top, kHighestScale);
  const double step = GridStep(top);
  // Leaves 8 % of headroom and rounds up to a grid line: 1000 gives 1080, then 1200 at step 200.
  // The lower limit of one step keeps the scale from having no height on a day of zeros.
  return std::clamp(std::ceil(top * 1.08 / step) * step, step, kHighestScale);
}

}  // namespace

void DrawDemandChart(cairo_t* cr, const ChartBox& box, const core::DayState& day, int lastHour,
                     const core::DayState* bestPlan) {
  const Plot plot(box, {0, DemandChartTop(day, bestPlan, lastHour)});
  // Shaded first, so that the grid and the curves stay visible on top.
  ShadeGaps(cr, plot, day, lastHour);
  plot.DrawFrame(cr, "Abnahme und Leistung", false);
  Curve(cr, plot, day.demand, lastHour, kDemandColor, 1.2, false);
  Curve(cr, plot, day.totalOutput, lastHour, kDeliveredColor, 1.2, false);
  if (bestPlan) Curve(cr, plot, bestPlan->totalOutput, lastHour, kBestColor, 1.2, true);
  MarkBreakdowns(cr, plot, day, lastHour);
  double x = plot.Left() + 150;
  const double y = plot.Top() - 4;
  LegendEntry(cr, x, y, kDemandColor, "Abnahme", false);
  LegendEntry(cr, x, y, kDeliveredColor, "Leistung", false);
  if (bestPlan) LegendEntry(cr, x, y, kBestColor, "bester Plan", true);
}

// Takes in both days when a best plan is given, so charts of either drawn with the result can be
// compared directly.
PowerScale PlantOutputScale(const core::DayState& day, const core::DayState* bestPlan,
                            int lastHour) {
  PowerScale scale;
  for (const core::DayState* d : {&day, bestPlan}) {
    if (!d) continue;
    for (int h = 0; h <= lastHour; ++h) {
      // Generation and pumping are summed apart because the bars stack away from 0 in both
      // directions; a net sum would make the scale too short.
      double above = 0;
      double below = 0;
      for (int p = 1; p <= core::kPlants; ++p) {
        (d->output[h][p] > 0 ? above : below) += d->output[h][p];
      }
      scale.top = std::max(scale.top, above);
      scale.bottom = std::min(scale.bottom, below);
    }
  }
  scale.top = std::min(scale.top, kHighestScale);
  scale.bottom = std::max(scale.bottom, kLowestScale);
  const double step = GridStep(scale.top - scale.bottom);
  // With 1900 MW above and -300 below, the span of 2200 gives step 500; the top becomes 1995,
  // rounded up to 2000, and the bottom is rounded down to -500.
  scale.top = std::clamp(std::ceil(scale.top * 1.05 / step) * step, step, kHighestScale);
  scale.bottom = std::max(std::floor(scale.bottom / step) * step, kLowestScale);
  return scale;
}

void DrawPlantOutputChart(cairo_t* cr, const ChartBox& box, const core::DayState& day, int lastHour,
                          const PowerScale& scale, const std::string& title) {
  const Plot plot(box, scale);
  plot.DrawFrame(cr, title, true);
  for (int h = 0; h <= lastHour; ++h) {
    double above = 0;
    double below = 0;
    for (int p = 1; p <= core::kPlants; ++p) {
      const double mw = day.output[h][p];
      if (mw == 0) continue;
      // The reference picks the stack that this plant extends, so the next plant with the same
      // sign starts where this one ends.
      double& base = mw > 0 ? above : below;
      const double y1 = plot.Y(base);
      const double y2 = plot.Y(base + mw);
      base += mw;
      SetColor(cr, kPlantColors[static_cast<std::size_t>(p)]);
      // The rectangle starts at its upper edge, which is y2 for generation but y1 for pumping, as
      // that bar grows downwards.
      cairo_rectangle(cr, plot.BarX(h) - plot.BarWidth() / 2, std::min(y1, y2), plot.BarWidth(),
                      std::fabs(y2 - y1));
      cairo_fill(cr);
    }
  }
  // Marks where the two stacks part; on a scale that starts at 0 the frame's lower edge already
  // shows it.
  if (scale.bottom < 0) {
    SetColor(cr, {0, 0, 0});
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, plot.Left(), plot.Y(0));
    cairo_line_to(cr, plot.Right(), plot.Y(0));
    cairo_stroke(cr);
  }
}

void DrawPlantLegend(cairo_t* cr, double x, double y, const core::DayState& day) {
  for (int p = 1; p <= core::kPlants; ++p) {
    SetColor(cr, kPlantColors[static_cast<std::size_t>(p)]);
    cairo_rectangle(cr, x, y - 6, 8, 7);
    cairo_fill(cr);
    SetColor(cr, {0, 0, 0});
    Text(cr, x + 10, y, platform::Cp437ToUtf8(day.plantCode[p].View()), kAxisFont);
    // A fixed advance, unlike the measured one in LegendEntry, keeps the entries evenly spaced but
    // leaves just 24 for a code's text.
    x += 34;
  }
}

}  // namespace evaluation
