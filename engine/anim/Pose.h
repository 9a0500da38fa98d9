#pragma once

#include <array>

#include "engine/anim/Skeleton.h"
#include "engine/core/Math.h"

namespace engine {

/// What clips produce and blend trees mix: each bone's angles in degrees (x, y, z, applied z
/// then x then y, in the parent's frame) and the hips' displacement from rest. Angles blend
/// linearly, which is exact enough for the swings of a stickman and costs no quaternion maths.
struct LocalPose {
  std::array<Vector3, kMaxBones> angles{};
  Vector3 hipsOffset;

  void setZero() { *this = LocalPose{}; }
  /// this += other * weight.
  void addScaled(const LocalPose& other, float weight);
  /// this = this + (other - this) * weight, for the bones in mask (all when mask is null).
  void blendTowards(const LocalPose& other, float weight, const std::array<bool, kMaxBones>* mask);
  /// Sets bone b's angles; b is a bone index or a game's bone enumeration.
  template <typename B>
  void set(B b, float x, float y = 0, float z = 0) {
    angles[static_cast<size_t>(b)] = {x, y, z};
  }
  template <typename B>
  Vector3& at(B b) {
    return angles[static_cast<size_t>(b)];
  }
  /// The same pose with left and right swapped.
  LocalPose mirrored() const;
};

/// A solved skeleton: for each bone where it starts and ends and how it is turned. Animators
/// keep it in the object's space and hand it out in world space, for drawing.
struct Pose {
  struct Segment {
    Vector3 start, end;
  };
  std::array<Vector3, kMaxBones> start{};
  std::array<Vector3, kMaxBones> end{};
  std::array<Quaternion, kMaxBones> rotation{};

  /// Bone b's ends; b is a bone index or a game's bone enumeration.
  template <typename B>
  Segment segment(B b) const {
    return {start[static_cast<size_t>(b)], end[static_cast<size_t>(b)]};
  }
  /// Solves the skeleton for local angles, in the character's own space.
  static Pose solve(const LocalPose& local);
  /// This pose placed by a position, rotation and scale.
  Pose placed(Vector3 position, Quaternion rotation, Vector3 scale) const;
};

}  // namespace engine
