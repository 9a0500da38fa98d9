/*
 * Turns the device events queued since the last frame into named keys, buttons and axes in
 * InputState, with keyboard and gamepad kept as separate sources. Each frame the queue is drained
 * in arrival order through apply(), which hands events to the key, pointer or pad path. Touch
 * controls and the look drag are published after that, so they reflect the whole batch. The
 * direction flags outlive the frame, because a key sends events only when it changes.
 */
#include "engine/window/WindowInput.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

WindowInput::WindowInput(World& world) {
  // Input must start its frame before we feed it, so make sure its system runs first.
  world.service<InputSystem>();
}

void WindowInput::beginFrame(World& world) {
  std::vector<DeviceEvent> events;
  // Swapping empties the queue before the loop, so an event queued while these are applied waits
  // for the next frame instead of invalidating the iteration.
  events.swap(pending_);
  for (const DeviceEvent& e : events) apply(world, e);
  TouchControls::publish();
  LookDrag::publish(pointers_.takeDrag());
}

void WindowInput::apply(World& world, const DeviceEvent& e) {
  switch (e.kind) {
    case DeviceEvent::Kind::Key: applyKey(e.key, e.down); break;
    case DeviceEvent::Kind::PointerDown: pointers_.down(world, e.pointer, e.position); break;
    case DeviceEvent::Kind::PointerMove: pointers_.move(e.pointer, e.position); break;
    case DeviceEvent::Kind::PointerUp: pointers_.up(e.pointer, e.position); break;
    case DeviceEvent::Kind::PadAxis:
    case DeviceEvent::Kind::PadButton: applyPad(e); break;
    case DeviceEvent::Kind::ReleaseAll:
      pointers_.cancelAll();
      // Going through applyKey also clears the direction flags, the axes and "Jump"; a key left
      // out of this list would stay held.
      for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::Up, KeyCode::Down, KeyCode::Left,
                        KeyCode::Right, KeyCode::Space, KeyCode::C, KeyCode::Escape, KeyCode::LeftShift,
                        KeyCode::Return, KeyCode::E, KeyCode::F, KeyCode::Q, KeyCode::R,
                        KeyCode::T, KeyCode::G, KeyCode::J, KeyCode::K})
        applyKey(k, false);
      releasePad();
      break;
  }
}

void WindowInput::applyKey(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  InputState::setKey(InputSource::Keyboard, key, down);
  switch (key) {
    case KeyCode::A: left_ = down; break;
    case KeyCode::D: right_ = down; break;
    case KeyCode::W: up_ = down; break;
    case KeyCode::S: down_ = down; break;
    case KeyCode::Left: arrowLeft_ = down; break;
    case KeyCode::Right: arrowRight_ = down; break;
    case KeyCode::Up: arrowUp_ = down; break;
    case KeyCode::Down: arrowDown_ = down; break;
    case KeyCode::Space: InputState::setButton(InputSource::Keyboard, "Jump", down); break;
    default: break;
  }
  publishKeyboardAxes();
}

void WindowInput::publishKeyboardAxes() {
  // A letter and its arrow count once: D with Right gives 1 - 0 = 1, not 2, and adding A gives 1 -
  // 1 = 0.
  auto held = [](bool a, bool b) { return a || b ? 1.0f : 0.0f; };
  float h = held(right_, arrowRight_) - held(left_, arrowLeft_);
  float v = held(up_, arrowUp_) - held(down_, arrowDown_);
  InputState::setAxis(InputSource::Keyboard, "Horizontal", h);
  InputState::setAxis(InputSource::Keyboard, "Vertical", v);
}

void WindowInput::releasePad() {
  for (const StickBinding* stick : {&pads_.left, &pads_.right})
    for (const std::string* axis : {&stick->x, &stick->y})
      if (!axis->empty()) InputState::setAxis(InputSource::Gamepad, *axis, 0);
  for (const PadBinding& binding : pads_.bindings) {
    // An empty name or KeyCode::None marks an unbound slot, which must not reach InputState.
    if (!binding.button.empty()) InputState::setButton(InputSource::Gamepad, binding.button, false);
    if (binding.key != KeyCode::None) InputState::setKey(InputSource::Gamepad, binding.key, false);
  }
}

void WindowInput::applyPad(const DeviceEvent& e) {
  switch (e.pad) {
    case DeviceEvent::Pad::LeftX:
    case DeviceEvent::Pad::LeftY:
    case DeviceEvent::Pad::RightX:
    case DeviceEvent::Pad::RightY: {
      const bool left = e.pad == DeviceEvent::Pad::LeftX || e.pad == DeviceEvent::Pad::LeftY;
      const bool across = e.pad == DeviceEvent::Pad::LeftX || e.pad == DeviceEvent::Pad::RightX;
      const StickBinding& stick = left ? pads_.left : pads_.right;
      const std::string& axis = across ? stick.x : stick.y;
      if (axis.empty()) break;
      // Values past the dead zone are not rescaled: 0.15 reads as 0, but 0.25 stays 0.25. Only the
      // vertical axis is negated, so -0.8 becomes 0.8.
      const float v = std::fabs(e.value) < kDeadZone ? 0.0f : e.value;
      InputState::setAxis(InputSource::Gamepad, axis, across ? v : -v);  // sticks report down as positive
      break;
    }
    default: {
      // One pad button can hold a named button and a key at once, so both are checked.
      const PadBinding& binding = pads_.of(e.pad);
      if (!binding.button.empty()) InputState::setButton(InputSource::Gamepad, binding.button, e.down);
      if (binding.key != KeyCode::None) InputState::setKey(InputSource::Gamepad, binding.key, e.down);
      break;
    }
  }
}

}  // namespace engine
