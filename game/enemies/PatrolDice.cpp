#include "game/enemies/PatrolDice.h"

#include <algorithm>

float PatrolDice::rangeAt(float lo, float hi, uint32_t step) {
  const float t = static_cast<float>(std::min(step, kSteps)) / static_cast<float>(kSteps);
  return lo + (hi - lo) * t;
}

float PatrolDice::range(float lo, float hi) {
  std::uniform_int_distribution<uint32_t> steps(0, kSteps);
  return rangeAt(lo, hi, steps(gen_));
}

// Rejection keeps the points uniform in volume; on average fewer than two tries.
engine::Vector3 PatrolDice::insideUnitSphere() {
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  for (;;) {
    engine::Vector3 p{axis(gen_), axis(gen_), axis(gen_)};
    if (engine::Vector3::dot(p, p) <= 1.0f) return p;
  }
}
