/*
 * Routes fingers and the mouse to the interface control under them or to a single look drag, and
 * turns what the controls hold into named input. PointerInput keeps an entry for each pointer that
 * captured a control, so later moves and lifts go by pointer id and not by what lies under the
 * point. TouchControls compares the present holds with those it published last, to let go of names
 * that dropped out. LookDrag turns a distance in pixels into two axes.
 */
#include "engine/window/PointerInput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiHitTest.h"

namespace engine {

PointerInput::Held* PointerInput::find(int64_t pointer) {
  for (Held& h : held_)
    if (h.pointer == pointer) return &h;
  return nullptr;
}

void PointerInput::startLook(int64_t pointer, Vector2 screen) {
  // The first look pointer wins. A later one is not recorded, so its moves and its lift match
  // nothing.
  if (looking_) return;
  looking_ = true;
  lookPointer_ = pointer;
  lookAt_ = screen;
}

// Moves between two calls add up, and clearing the sum here makes each pixel count once.
Vector2 PointerInput::takeDrag() {
  const Vector2 d = drag_;
  drag_ = {};
  return d;
}

void PointerInput::down(World& world, int64_t pointer, Vector2 screen) {
  // A second down without an up (a lost event) starts over rather than sticking.
  if (find(pointer) || (looking_ && lookPointer_ == pointer)) up(pointer, screen);
  // Comes before the hit test, so the right button drags the view even over a button.
  if (pointer == kMouseLook) return startLook(pointer, screen);
  UiTarget target = UiHitTest::pick(world, screen);
  if (!target) {
    // Free screen: nothing drawn there takes presses (a panel or a bar does, and keeps it).
    if (!UiHitTest::topAt(world, screen)) startLook(pointer, screen);
    return;
  }
  Held h{pointer, target.button, target.joystick, target.touchButton};
  if (target.button) target.button->pointerDown();
  if (target.joystick) target.joystick->pointerDown(screen);
  if (target.touchButton) target.touchButton->pointerDown();
  held_.push_back(h);
}

void PointerInput::move(int64_t pointer, Vector2 screen) {
  if (looking_ && pointer == lookPointer_) {
    // Pressed at 8 and moved to 10, 14 and 20, the steps 2, 4 and 6 add up to 12.
    drag_ = drag_ + (screen - lookAt_);
    lookAt_ = screen;
    return;
  }
  if (Held* h = find(pointer))
    if (auto* j = h->joystick.get()) j->drag(screen);
}

void PointerInput::up(int64_t pointer, Vector2 screen) {
  if (looking_ && pointer == lookPointer_) {
    // Takes in the stretch up to the lift. drag_ stays, so the next takeDrag() still delivers the
    // end of the swipe.
    move(pointer, screen);
    looking_ = false;
    return;
  }
  Held* h = find(pointer);
  if (!h) return;
  // Copied and removed before any control is told: a button's handlers may come back into this
  // object and change held_, which would leave h dangling.
  Held released = *h;
  std::erase_if(held_, [pointer](const Held& x) { return x.pointer == pointer; });
  if (auto* b = released.button.get()) b->pointerUp(UiHitTest::contains(b->gameObject(), screen));
  if (auto* j = released.joystick.get()) j->pointerUp();
  if (auto* t = released.touchButton.get()) t->pointerUp();
}

void PointerInput::cancelAll() {
  looking_ = false;
  // Distance not yet taken is dropped, where an ordinary lift keeps it.
  drag_ = {};
  std::vector<Held> all;
  // Empties held_ before the handlers run, for the same reason as in up().
  all.swap(held_);
  for (Held& h : all) {
    if (auto* b = h.button.get()) b->pointerUp(false);
    if (auto* j = h.joystick.get()) j->pointerUp();
    if (auto* t = h.touchButton.get()) t->pointerUp();
  }
}

namespace {
// What the on-screen controls hold in one frame. Two of them live for the launch and swap each
// frame, so publishing reuses their storage instead of building new containers every frame; a
// screen has a handful of controls, so plain lists searched in place are enough.
struct Held {
  std::vector<std::string> axes;
  std::vector<float> axisValues;  // one per axes entry: the strongest push on it
  std::vector<std::string> buttons;
  std::vector<KeyCode> keys;
  void clear() {
    axes.clear();
    axisValues.clear();
    buttons.clear();
    keys.clear();
  }
};
struct Published {
  Held before, now;
};
Published& published() { return Runtime::current().service<Published>(); }

template <class List, class T>
bool holds(const List& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void keep(float& slot, float v) {
  // Compares sizes but keeps the sign: of 0.3 and -0.8, -0.8 stays.
  if (std::fabs(v) > std::fabs(slot)) slot = v;
}
}  // namespace

void TouchControls::publish() {
  Published& p = published();
  Held& now = p.now;
  // These lists were filled two calls ago; clearing them keeps their storage.
  now.clear();
  auto axis = [&](const std::string& name, float v) {
    if (name.empty()) return;
    for (size_t i = 0; i < now.axes.size(); ++i)
      if (now.axes[i] == name) return keep(now.axisValues[i], v);
    now.axes.push_back(name);
    now.axisValues.push_back(v);
  };
  // A stick at rest is listed too, with 0, so its axis returns to zero here. The pass over
  // before.axes is for sticks that were disabled or given another axis name.
  for (TouchJoystick* j : TouchJoystick::all()) {
    axis(j->horizontalAxis, j->value().x);
    axis(j->verticalAxis, j->value().y);
  }
  for (size_t i = 0; i < now.axes.size(); ++i) InputState::setAxis(InputSource::Touch, now.axes[i], now.axisValues[i]);
  for (TouchButton* b : TouchButton::all()) {
    if (!b->isHeld()) continue;
    // Two touch buttons may share a name. It stays held until neither is down, because the release
    // below looks at names and not at controls.
    if (!b->buttonName.empty() && !holds(now.buttons, b->buttonName)) now.buttons.push_back(b->buttonName);
    if (KeyCode k = InputState::keyFromName(b->keyName); k != KeyCode::None && !holds(now.keys, k))
      now.keys.push_back(k);
  }
  const Held& before = p.before;
  for (const auto& a : before.axes)
    if (!holds(now.axes, a)) InputState::setAxis(InputSource::Touch, a, 0);
  // If Jump and Fire were held before and only Fire is now, Jump is released and Fire is set
  // again.
  for (const auto& name : before.buttons)
    if (!holds(now.buttons, name)) InputState::setButton(InputSource::Touch, name, false);
  for (KeyCode k : before.keys)
    if (!holds(now.keys, k)) InputState::setKey(InputSource::Touch, k, false);
  for (const auto& name : now.buttons) InputState::setButton(InputSource::Touch, name, true);
  for (KeyCode k : now.keys) InputState::setKey(InputSource::Touch, k, true);
  std::swap(p.before, p.now);
}

void LookDrag::publish(Vector2 pixels) {
  const float height = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1.0f;
  // Both axes divide by the height, so a swipe counts the same in either direction: 540 pixels on
  // a screen 1080 high give 0.5. Zero pixels must be published too, or the last drag would remain
  // on the axes.
  InputState::setAxis(InputSource::Touch, kX, pixels.x / height);
  InputState::setAxis(InputSource::Touch, kY, -pixels.y / height);  // the screen's y runs down
}

}  // namespace engine
