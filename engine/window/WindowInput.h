#pragma once

#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/Input.h"
#include "engine/window/DeviceEvent.h"
#include "engine/window/PadBindings.h"
#include "engine/window/PointerInput.h"

namespace engine {

/// Feeds the window's device events to the named input at step 1 of the next frame, after
/// the frame's input has started, so that a press is "down" for exactly that frame.
/// Keyboard: WASD and the arrows drive "Horizontal"/"Vertical", Space holds "Jump" (and the
/// Space key), C, Escape and the other named keys hold their keys. A game controller's left
/// stick drives the axes; its buttons hold what the game's pad bindings say (nothing until the
/// game sets them). Mouse and fingers press the user interface under them; on-screen sticks and
/// buttons are published every frame.
class WindowInput : public WorldSystem {
 public:
  explicit WindowInput(World& world);

  void queue(const DeviceEvent& e) { pending_.push_back(e); }
  size_t pendingCount() const { return pending_.size(); }
  PointerInput& pointers() { return pointers_; }
  /// What the pad's buttons hold from the next event on.
  void setPadBindings(PadBindings bindings) { pads_ = std::move(bindings); }
  const PadBindings& padBindings() const { return pads_; }

  void beginFrame(World& world) override;

  /// Gamepad stick values inside this read as 0.
  static constexpr float kDeadZone = 0.2f;

 private:
  void apply(World& world, const DeviceEvent& e);
  void applyKey(KeyCode key, bool down);
  void applyPad(const DeviceEvent& e);
  void releasePad();
  void publishKeyboardAxes();

  std::vector<DeviceEvent> pending_;
  PointerInput pointers_;
  PadBindings pads_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  bool arrowLeft_ = false, arrowRight_ = false, arrowUp_ = false, arrowDown_ = false;
};

}  // namespace engine
