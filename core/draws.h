// The draws of one rule, in the order in which it uses them.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/day_services.h"

namespace core {

// Draws made ahead, used in turn.
class DrawnAhead {
 public:
  explicit DrawnAhead(const double* first) : next_(first) {}
  double Next() { return *next_++; }

 private:
  const double* next_;
};

// Draws made through the source's Next when each is used.
class DrawnWhenUsed {
 public:
  explicit DrawnWhenUsed(RandomSource& random) : random_(random) {}
  double Next() { return random_.Next(); }

 private:
  RandomSource& random_;
};

// Runs use(draws) for a rule that draws count numbers (at most N): made at once where the
// source draws ahead, otherwise each when it is used, as the rule would draw it without this.
// use is compiled for both, so that the rule's code draws ahead without any call.
template <std::size_t N, typename Use>
void WithDraws(RandomSource& random, std::size_t count, Use use) {
  std::array<double, N> drawn;
  if (random.DrawAhead(std::span(drawn).first(count))) {
    DrawnAhead ahead(drawn.data());
    use(ahead);
  } else {
    DrawnWhenUsed whenUsed(random);
    use(whenUsed);
  }
}

}  // namespace core
