#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Turns `arrow` towards the first active object tagged "Target" every frame; with none left
/// the arrow keeps the direction it last had.
class arrowFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> arrow;

  void Update() override;

  engine::GameObject* currentTarget() const { return target.get(); }

 private:
  engine::Ref<engine::GameObject> target;
};
