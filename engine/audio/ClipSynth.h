#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Building blocks for clips synthesised in code, so a game's sounds need no files.
namespace synth {

constexpr float kTwoPi = 2 * kPi;

/// A fixed-seed generator, so a clip sounds the same on every run and every machine.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  /// The next value, uniform in -1..1.
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

/// seconds of silence at rate.
inline std::vector<float> blank(float seconds, int rate) {
  return std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

/// Gain for sample i of n: a short attack and release so that no clip starts or ends with a click.
inline float edgeFade(size_t i, size_t n, int rate) {
  float t = static_cast<float>(i) / static_cast<float>(rate);
  float left = static_cast<float>(n - i) / static_cast<float>(rate);
  return std::min({1.0f, t / 0.004f, left / 0.004f});
}

}  // namespace synth
}  // namespace engine
