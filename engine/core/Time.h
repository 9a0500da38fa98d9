#pragma once

#include <cstdint>

namespace engine {

/// The frame clock of a world: scaled and unscaled frame time, the global time scale, the fixed
/// step and real time since start. Static accessors read the current world's clock.
struct FrameClock {
  float deltaTime = 0;          // scaled time of this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

/// Game code reads time here: `Time::deltaTime()`, `Time::setTimeScale(0)` to pause.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  /// Sets the global time scale; negative values are clamped to 0.
  static void setTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static int64_t frameCount();
};

}  // namespace engine
