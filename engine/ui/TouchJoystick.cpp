/*
 * Turns a finger's position over a stick's rectangle into a direction, and that direction back
 * into a knob position. A press runs the same path as a drag, which measures the point from the
 * centre in units of the reach. The rectangle is read afresh on each call, so a moved or resized
 * stick needs no notice.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The launch's enabled sticks, kept by the controls themselves as they come and go.
struct EnabledTouchJoystick {
  std::vector<TouchJoystick*> list;
};
std::vector<TouchJoystick*>& sticks() { return Runtime::current().service<EnabledTouchJoystick>().list; }
}  // namespace

const std::vector<TouchJoystick*>& TouchJoystick::all() { return sticks(); }
void TouchJoystick::OnEnable() {
  if (std::find(sticks().begin(), sticks().end(), this) == sticks().end()) sticks().push_back(this);
}
// Leaves the list and drops the hold, so a stick disabled under a finger does not come back still
// pushed.
void TouchJoystick::OnDisable() {
  std::erase(sticks(), this);
  pointerUp();
}

Vector2 TouchJoystick::centre() const {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return {};
  Rect r = rt->screenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

float TouchJoystick::reach() const {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return 1;
  Rect r = rt->screenRect();
  // A 300 by 200 rectangle with range 0.5 reaches 100 pixels. The floor of 1 keeps drag() from
  // dividing by zero.
  return std::max(1.0f, std::min(r.width, r.height) * range);
}

void TouchJoystick::pointerDown(Vector2 p) {
  held_ = true;
  drag(p);
}

void TouchJoystick::drag(Vector2 p) {
  if (!held_) return;
  Vector2 c = centre();
  float r = reach();
  // Screen y grows downwards; the stick's y is up, as the vertical axis is.
  Vector2 v{(p.x - c.x) / r, (c.y - p.y) / r};
  float len = v.magnitude();
  // With a reach of 100, a drag of 150 pixels has length 1.5 and is cut to 1, keeping its
  // direction; one of 5 pixels has 0.05 and falls in the default dead zone.
  if (len > 1) v = v * (1 / len);
  value_ = len < deadZone ? Vector2{} : v;
}

void TouchJoystick::pointerUp() {
  held_ = false;
  value_ = {};
}

Vector2 TouchJoystick::knobPosition() const {
  Vector2 c = centre(), v = value();
  float r = reach();
  return {c.x + v.x * r, c.y - v.y * r};
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(TouchJoystick) {
  t.field("horizontalAxis", &TouchJoystick::horizontalAxis);
  t.field("verticalAxis", &TouchJoystick::verticalAxis);
  t.field("range", &TouchJoystick::range);
  t.field("deadZone", &TouchJoystick::deadZone);
  t.field("baseColor", &TouchJoystick::baseColor);
  t.field("knobColor", &TouchJoystick::knobColor);
}
