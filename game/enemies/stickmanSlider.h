#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

/// The one stickman health bar of a level screen; every stickman writes into it.
class stickmanSlider : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slider;

  /// A full bar of `health`: the maximum and the value both become it.
  void SetMaxHealth(int health);
  /// Shows `health`; the slider keeps it within its range.
  void SetHealth(int health);
};
