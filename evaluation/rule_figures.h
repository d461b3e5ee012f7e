// The figures of the core's rules that the plan model is built from, measured on the core's own
// operations, so that the model and the replay follow one set of rules.
#pragma once

#include "core/day_state.h"

namespace evaluation {

struct PlantLimits {
  double lowest = 0;       // the smallest value above 0 that the plant can be planned at
  double highest = 0;      // the largest
  double step = 1;         // between two values it can be planned at (GT: one turbine)
  double mostPumping = 0;  // the lowest value below 0 (PS: six sets), 0 for the others
  double pumpingStep = 0;  // one pumping set
  bool canRegulate = false;
  double regulationLow = 0;  // the range it regulates in
  double regulationHigh = 0;
};

struct RuleFigures {
  core::DayState newDay;  // the built-in plants at the start of a day
  core::PlantArray<PlantLimits> limits{};
  core::PlantArray<double> costPerMw{};       // per MW delivered for an hour
  core::PlantArray<double> deliveringCost{};  // per hour in which the plant delivers
  core::PlantArray<double> startingCost{};    // per hour planned above 0 but delivering 0
  double surplusWeight = 0;                   // per MW above the demand
  double shortfallWeight = 0;                 // per MW below it
  double levelPerMwGenerated = 0;             // reservoir used by one hour of 1 MW from PS
  double levelPerMwPumped = 0;                // reservoir filled by one hour of pumping with 1 MW
  double fullLevel = 0;
};

RuleFigures MeasureRuleFigures();

}  // namespace evaluation
