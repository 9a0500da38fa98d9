#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Faces `target` every frame. One second after start it takes the first active object tagged
/// "Target" instead, once; once that one is gone the object stays turned as it was.
class lookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;

  void Start() override;
  void Update() override;
  /// The one look-up of a "Target"; with none, `target` stays as it was.
  void lookat();
};
