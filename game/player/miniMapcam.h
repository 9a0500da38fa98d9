#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The minimap camera: stays at its height straight above the hero, looking down and turned
/// with the hero's heading.
class miniMapcam : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void LateUpdate() override;
};
