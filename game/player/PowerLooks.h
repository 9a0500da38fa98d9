#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

/// The rope as the player sees it: a thin cord thrown from the hero's hand that whips straight
/// as it flies and holds at a hook where the rope's anchor was when it came out. The hook stays
/// put in the world for the whole swing, so the eye sees the hero rise towards it and the cord
/// slacken and sag as the hand comes near. Looks only: the rope's timeline and its line (drawn
/// as a faint streak along the fling) are the hero's own.
class RopeLook : public engine::Behaviour {
 public:
  /// The heroes, whose child "Rope" carries the rope line.
  std::vector<engine::Ref<engine::GameObject>> heroes;
  /// Shown at the rope's end while a rope is out.
  engine::Ref<engine::GameObject> hook;
  /// The cord: a line renderer whose points are laid along the rope every frame.
  engine::Ref<engine::GameObject> cord;
  /// Seconds the hook takes from the hand to its hold.
  float throwTime = 0.3f;
  /// How far the cord bows sideways at the start of the throw (metres).
  float whip = 0.9f;

  void Start() override;
  void LateUpdate() override;

  /// Where cord point s (0 at the hand, 1 at the hook) lies `age` seconds into a swing: the
  /// hand, the hold, the cord's length once held and the sideways and down directions.
  struct Shape {
    engine::Vector3 hand, hold, side, down;
    float length = 0;
  };
  static engine::Vector3 cordPoint(const Shape& shape, float s, float age, float throwTime, float whip);
  /// The hook's end of the cord at `age`: on its way from the hand, then at the hold.
  static engine::Vector3 hookAt(const Shape& shape, float age, float throwTime);

 private:
  struct Rope {
    engine::Ref<engine::GameObject> object, hand, anchor;
  };
  std::vector<Rope> ropes;
  engine::Ref<engine::LineRenderer> cordLine;
  int out_ = -1;  // the rope now out, or -1
  float age_ = 0;
  Shape shape_;
  engine::Vector3 hookScale_ = engine::Vector3::one();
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
