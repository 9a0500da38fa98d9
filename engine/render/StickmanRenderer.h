#pragma once

#include <array>
#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

/// Joints of the drawn stick figure, positions in the object's local space (feet at y = 0,
/// facing +z).
struct StickFigure {
  enum Joint { Pelvis, Chest, Neck, Head, ShoulderL, ElbowL, HandL, ShoulderR, ElbowR, HandR,
               HipL, KneeL, FootL, HipR, KneeR, FootR, JointCount };
  std::array<Vector3, JointCount> joints;

  /// The limbs drawn as rods: pairs of joints.
  static const std::array<std::pair<Joint, Joint>, 14>& bones();
  /// Standing at rest, 1.8 units tall.
  static StickFigure restPose();
};

/// Draws a stickman: rods between the joints of its figure and a ball for the head. The
/// figure is the rest pose until the object's animator provides one each frame.
class StickmanRenderer : public Renderer {
 public:
  Color color{0.1f, 0.1f, 0.12f, 1};
  float thickness = 0.09f;
  float headRadius = 0.15f;

  /// The figure to draw this frame, in local space.
  StickFigure figure() const;
  void worldBounds(Vector3& centre, float& radius) const override;
};

}  // namespace engine
