#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

/// The rope's anchor: a hook that rides the end of the rope in play as the rope grows, so the eye
/// follows the throw from the hand to where it holds. Looks only: the rope's timeline and line
/// are the hero's own.
class RopeLook : public engine::Behaviour {
 public:
  /// The heroes, whose child "Rope" carries the rope line.
  std::vector<engine::Ref<engine::GameObject>> heroes;
  /// Shown at the rope's end while a rope is out.
  engine::Ref<engine::GameObject> hook;

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<engine::Ref<engine::LineRenderer>> lines;
};

/// The tornado's funnel: rings widening upwards that turn and sway about the tornado body while
/// it is out, so it reads as a whirl and not as a cloud of dust. Looks only: what the tornado
/// catches and where it goes are the hero's own.
class TornadoLook : public engine::Behaviour {
 public:
  /// The heroes, whose child "Tornado" is the tornado body.
  std::vector<engine::Ref<engine::GameObject>> heroes;
  /// Follows the tornado in play; its children are the funnel's rings, lowest first.
  engine::Ref<engine::GameObject> funnel;
  float turnsPerSecond = 1.6f;
  float sway = 0.35f;

  void Start() override;
  void LateUpdate() override;

  /// How far ring i of n leans out from the funnel's axis at time t (metres, x and z).
  static engine::Vector2 swayAt(int ring, int rings, float t, float sway);

 private:
  std::vector<engine::Ref<engine::GameObject>> bodies;
  float age = 0;
};
