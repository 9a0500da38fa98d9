#pragma once

#include <array>

#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"

namespace engine {

/// What a stickman looks like this frame, in the object's local space (feet at y = 0,
/// facing +z): rods for the limbs and body, and where the head is.
struct StickFigure {
  struct Rod {
    Vector3 start, end;
    bool roundEnd = false;  // a ball at the end: shoulders, elbows, wrists, hips, knees, ankles
  };
  // A rod per bone and at most one bridge to its parent.
  static constexpr size_t kMaxRods = 2 * kMaxBones;
  std::array<Rod, kMaxRods> rods{};
  size_t rodCount = 0;
  Vector3 head;
  bool hasHead = false;  // false for a skeleton without a head bone

  void add(Vector3 a, Vector3 b, bool roundEnd = false) {
    if (rodCount < kMaxRods) rods[rodCount++] = {a, b, roundEnd};
  }
  /// Whether rod i's end needs its ball: an end where nothing carries on needs it to close
  /// the tube, a bent joint to fill the corner; where the next rod carries on within a
  /// couple of degrees the tubes meet with no gap to see and the ball would change nothing.
  bool showsJoint(size_t i) const;
  /// The skeleton standing at rest, about 1.8 units tall.
  static StickFigure restPose();
};

/// Draws a stick figure of the skeleton: rods with rounded joints and a ball for the head, as
/// each bone's shape asks. The figure is the skeleton its animator (on the object or a parent)
/// posed this frame, else the rest pose.
class StickmanRenderer : public Renderer {
 public:
  Color color{0.1f, 0.1f, 0.12f, 1};
  float thickness = 0.09f;
  float headRadius = 0.15f;

  /// The figure to draw this frame, in local space.
  StickFigure figure() const;
  void worldBounds(Vector3& centre, float& radius) const override;
  void appendDraws(DrawList& out, const Camera& camera) const override;

 private:
  mutable Vector3 boundsCentre_;
  mutable float boundsRadius_ = 0;
  mutable uint32_t boundsVersion_ = 0;
  mutable bool boundsKnown_ = false;
};

}  // namespace engine
