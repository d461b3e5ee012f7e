// A sweep of the speaker tone: ramps of frequencies, each frequency held for a fixed time. The
// program hands a whole sweep over at once, so that a front end plays it as one sound and waits
// once for its end; the name tells a front end which sound it is.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Every frequency from fromHz towards toHz, stepHz apart, each held for stepMs. Both ends are
// included when the distance between them is a multiple of stepHz; a ramp with stepHz below 1
// has no steps.
struct ToneRamp {
  int fromHz = 0;
  int toHz = 0;
  int stepHz = 1;
  int stepMs = 0;
};

enum class SweepName {
  kSiren,  // the alarm of a plant breakdown
};

struct ToneSweep {
  SweepName name = SweepName::kSiren;
  std::span<const ToneRamp> ramps;
};

constexpr int RampSteps(const ToneRamp& ramp) {
  if (ramp.stepHz < 1) return 0;
  const int distance = ramp.toHz >= ramp.fromHz ? ramp.toHz - ramp.fromHz : ramp.fromHz - ramp.toHz;
  return distance / ramp.stepHz + 1;
}

constexpr std::int64_t SweepSteps(const ToneSweep& sweep) {
  std::int64_t steps = 0;
  for (const ToneRamp& ramp : sweep.ramps) steps += RampSteps(ramp);
  return steps;
}

constexpr std::int64_t SweepDurationMs(const ToneSweep& sweep) {
  std::int64_t ms = 0;
  for (const ToneRamp& ramp : sweep.ramps) {
    ms += static_cast<std::int64_t>(RampSteps(ramp)) * (ramp.stepMs > 0 ? ramp.stepMs : 0);
  }
  return ms;
}

// Calls step(offsetMs, hertz) for every step in order; offsetMs counts from the sweep's start.
template <typename Step>
constexpr void ForEachSweepStep(const ToneSweep& sweep, Step step) {
  std::int64_t offsetMs = 0;
  for (const ToneRamp& ramp : sweep.ramps) {
    const int direction = ramp.toHz >= ramp.fromHz ? 1 : -1;
    const int holdMs = ramp.stepMs > 0 ? ramp.stepMs : 0;
    const int steps = RampSteps(ramp);
    for (int i = 0; i < steps; ++i) {
      step(offsetMs, ramp.fromHz + direction * i * ramp.stepHz);
      offsetMs += holdMs;
    }
  }
}

// The tone that sounds offsetMs after the start: the step whose time span holds the moment;
// after the last step, its frequency, which stays on. 0 for a sweep without steps.
constexpr int SweepToneAt(const ToneSweep& sweep, std::int64_t offsetMs) {
  int hertz = 0;
  std::int64_t startMs = 0;
  for (const ToneRamp& ramp : sweep.ramps) {
    const int steps = RampSteps(ramp);
    if (steps == 0) continue;
    const int direction = ramp.toHz >= ramp.fromHz ? 1 : -1;
    const std::int64_t holdMs = ramp.stepMs > 0 ? ramp.stepMs : 0;
    const std::int64_t rampMs = holdMs * steps;
    if (offsetMs < startMs + rampMs) {
      const auto i = static_cast<int>((offsetMs < startMs ? 0 : offsetMs - startMs) / holdMs);
      return ramp.fromHz + direction * i * ramp.stepHz;
    }
    hertz = ramp.fromHz + direction * (steps - 1) * ramp.stepHz;
    startMs += rampMs;
  }
  return hertz;
}

}  // namespace platform
