#pragma once

#include "engine/core/Component.h"
#include "engine/render/DebugDraw.h"
#include "game/enemies/DebugSphere.h"

/// A designer's aid: the radius the debug overlay shows around the object. It does nothing
/// during play; with the overlay off nothing is drawn.
class HitPoints : public engine::Behaviour, public engine::DebugDrawSource {
 public:
  float lookRadius = 2;

  /// The green wire sphere of radius lookRadius around the object.
  DebugSphere debugSphere() const;

  void OnEnable() override;
  void OnDisable() override;
  /// Draws debugSphere in the overlay.
  void drawDebug(engine::DebugDraw& draw) const override;
};
