#pragma once

#include "engine/core/Component.h"
#include "game/vehicles/HeldTraffic.h"

namespace engine {
class Collider;
}

/// Holds up traffic: a traffic vehicle in trigger contact with this object waits until the
/// contact ends, then drives on from where it stopped, or until this object is switched off or
/// destroyed.
class TrafficCollilsionDetection : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  /// Contact with other began; a "Traffic" vehicle is paused until resumed.
  void onEnter(engine::GameObject& other);
  /// Contact with other ended; a "Traffic" vehicle drives on.
  void onExit(engine::GameObject& other);
  void OnDisable() override;
  size_t heldCount() const { return held_.count(); }

 private:
  HeldTraffic held_;
};
