#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

/// The minimap's zoom buttons: one world unit of orthographic size per press, unbounded.
class ZoomMap : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> orthographic;

  void ZoomIn();
  void ZoomOut();
};
