#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

/// Draws the rope: a line from the hero's hand that grows towards its anchor a little each
/// frame. The growth is never reset, so later swings show the whole rope at once. The line's
/// start stays where the hand was when the rope came out, for the whole of that swing; each
/// later swing starts it again at the hand (kept from the first swing, a rope thrown across the
/// city would hang from wherever the hero first swung).
class lineRanderer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> origan;
  engine::Ref<engine::GameObject> Destination;
  float lineDrawSpeed = 6;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  float progress() const { return counter; }

 private:
  engine::Ref<engine::LineRenderer> lineranderer;
  void placeStart();

  float counter = 0;
  float dist = 0;
  bool started_ = false;
};
