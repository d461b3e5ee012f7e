/*
 * Rounds to whole numbers through the standard library.
 */
#include <cmath>

#include "core/day_rules.h"

namespace core {

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
double Round(double value) {
  return std::round(value);
}

}  // namespace core
