#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/core/Math.h"

namespace engine {

/// An animation computed from its phase: no keyframes, no files.
struct Clip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = true;
  /// Root motion: metres per second of clip time in the character's frame (+z is forward).
  Vector3 rootVelocity;
  /// Root motion: degrees per second of clip time about the character's up axis.
  float rootTurnSpeed = 0;
  /// Writes the pose at phase 0..1 into out (out starts at rest: all zero).
  void (*sample)(float phase, LocalPose& out) = nullptr;

  /// The phase of a normalised time: wrapped for a loop, held at the ends otherwise.
  float phaseAt(float normalizedTime) const;
};

/// Every clip the animator controllers may name.
class ClipLibrary {
 public:
  /// The clip named name, or nullptr.
  static const Clip* find(std::string_view name);
  static const std::vector<Clip>& all();
};

}  // namespace engine
