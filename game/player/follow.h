#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

/// Keeps its object at the offset from `player` it had before the first frame (a follow camera
/// or a marker); its rotation is left alone.
class follow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void Start() override;
  void LateUpdate() override;

  engine::Vector3 measuredOffset() const { return offset; }

 private:
  engine::Vector3 offset;
};
