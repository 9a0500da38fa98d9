#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// Knocks props: a "Props" object touching this one is thrown up along its own up axis and
/// left at one fixed tilt.
class propsHitting : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  /// Contact with other began.
  void onEnter(engine::GameObject& other);
};
