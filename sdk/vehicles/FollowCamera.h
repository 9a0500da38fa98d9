#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// A vehicle's chase camera: behind and above its target, catching up smoothly, looking a little
/// ahead of the target the faster it goes. With no target it stays where it is.
class FollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  /// Follow the target's first child instead (a holder whose child is the vehicle in use); with
  /// no child the camera stays where it is.
  bool followFirstChild = false;
  /// Metres behind and above the target.
  float distance = 7;
  float height = 3;
  /// How fast the camera catches up (per second; higher is stiffer).
  float damping = 5;
  /// Seconds of travel it looks ahead, and the height of the point it looks at.
  float lookAhead = 0.35f;
  float lookHeight = 1;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::GameObject* followed() const;
  engine::Vector3 wantedPosition(const engine::Transform& t) const;
  engine::Vector3 lastTarget_;
  bool placed_ = false;
};
