/*
 * Merges axes and held buttons into one DriveInput; a button counts as full deflection, so
 * opposite buttons cancel out and a 0.6 axis plus a button clamps to 1.
 */
#include "sdk/vehicles/DriveInput.h"

#include <algorithm>

#include "engine/input/Input.h"

using engine::Input;

namespace {
float held(const char* button) { return Input::getButton(button) ? 1.0f : 0.0f; }
}  // namespace

DriveInput DriveInput::fromPlayer() {
  DriveInput in;
  in.steer = std::clamp(Input::getAxis("Horizontal") + held("SteerRight") - held("SteerLeft"), -1.0f, 1.0f);
  in.throttle = std::clamp(Input::getAxis("Vertical") + held("Accelerate") - held("Brake"), -1.0f, 1.0f);
  in.handbrake = Input::getButton("Handbrake") || Input::getKey(engine::KeyCode::Space);
  return in;
}
