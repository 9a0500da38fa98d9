#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An on-screen stick: a finger pressed in its rectangle and dragged from the centre gives a
/// direction, x to the right and y up, each -1..1. The window's touch layer turns it into the
/// named axes every frame.
class TouchJoystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float range = 0.5f;     // drag distance for a full value, as a fraction of the rectangle's smaller side
  float deadZone = 0.1f;  // values shorter than this read as 0
  Color baseColor{1, 1, 1, 0.25f};
  Color knobColor{1, 1, 1, 0.6f};

  /// A finger went down at screen point p (pixels, origin top left).
  void pointerDown(Vector2 p);
  void drag(Vector2 p);
  void pointerUp();
  bool isHeld() const { return held_; }
  /// The stick's direction now; zero while not held.
  Vector2 value() const { return held_ ? value_ : Vector2{}; }
  /// Where the knob sits on screen (the centre while not held).
  Vector2 knobPosition() const;

  void OnEnable() override;
  void OnDisable() override;

  /// Every enabled stick on an active object, in enabling order.
  static const std::vector<TouchJoystick*>& all();

 private:
  Vector2 centre() const;
  float reach() const;

  bool held_ = false;
  Vector2 value_;
};

}  // namespace engine
