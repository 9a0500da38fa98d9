#pragma once

#include <deque>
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

/// Every clip the animator controllers may name. The game adds its move set from static
/// initialisers (see ClipSet), before any controller loads; the library only holds them.
class ClipLibrary {
 public:
  /// Adds clip. A clip without a name or a sample function, or with a name taken already, is
  /// logged and left out; returns whether it was added.
  static bool add(Clip clip);
  /// The clip named name, or nullptr.
  static const Clip* find(std::string_view name);
  /// Every clip, in the order they were added. Adding never moves a clip already there.
  static const std::deque<Clip>& all();
};

/// Adds clips to the library when constructed: a namespace-scope constant of this type in a
/// game source file is how the game registers its move set.
struct ClipSet {
  explicit ClipSet(std::vector<Clip> clips) {
    for (Clip& c : clips) ClipLibrary::add(std::move(c));
  }
};

}  // namespace engine
