#pragma once

#include "engine/core/Component.h"
#include "game/enemies/DebugSphere.h"

/// An editor aid: the radius a debug overlay shows around the selected object. It does nothing
/// during play.
class HitPoints : public engine::Behaviour {
 public:
  float lookRadius = 2;

  /// The green wire sphere of radius lookRadius around the object.
  DebugSphere debugSphere() const;
};
