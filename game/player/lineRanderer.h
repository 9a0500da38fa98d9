#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

/// Draws the rope: a line from the hero's hand that grows towards its anchor a little each
/// frame. The growth is never reset, so later swings show the whole rope at once.
class lineRanderer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> origan;
  engine::Ref<engine::GameObject> Destination;
  float lineDrawSpeed = 6;

  void Start() override;
  void Update() override;

  float progress() const { return counter; }

 private:
  engine::Ref<engine::LineRenderer> lineranderer;
  float counter = 0;
  float dist = 0;
};
