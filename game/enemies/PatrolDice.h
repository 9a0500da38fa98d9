#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

/// The draws behind a patrol destination, from a seeded generator so a run can be repeated.
class PatrolDice {
 public:
  /// Steps of a closed-range draw: step 0 gives the low end, kSteps the high end.
  static constexpr uint32_t kSteps = 1u << 24;

  explicit PatrolDice(uint32_t seed = 1) : gen_(seed) {}

  /// Uniform in [lo, hi], both ends included.
  float range(float lo, float hi);
  /// Uniform inside the unit sphere.
  engine::Vector3 insideUnitSphere();
  /// The value of step (0..kSteps) of [lo, hi]; a step above kSteps counts as kSteps.
  static float rangeAt(float lo, float hi, uint32_t step);

 private:
  std::mt19937 gen_;
};
