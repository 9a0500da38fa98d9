#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/Input.h"
#include "engine/window/PointerInput.h"

namespace engine {

/// A device event of the window, already free of SDL types.
struct DeviceEvent {
  enum class Kind { Key, PointerDown, PointerMove, PointerUp, PadAxis, PadButton, ReleaseAll };
  enum class Pad { LeftX, LeftY, A, B, Start, X, Y, LeftShoulder, RightShoulder, DPadUp, DPadDown };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  int64_t pointer = 0;
  Vector2 position;  // pixels, origin top left
  Pad pad = Pad::A;
  float value = 0;  // pad axis, -1..1 (y down, as devices report it)
};

/// Feeds the window's device events to the named input at step 1 of the next frame, after
/// the frame's input has started, so that a press is "down" for exactly that frame.
/// Keyboard: WASD and the arrows drive "Horizontal"/"Vertical", Space holds "Jump" (and the
/// Space key), C, Escape and the other named keys hold their keys. A game controller's left
/// stick drives the axes, A holds "Jump", B the C key and Start the Escape key. Mouse and
/// fingers press the user interface under them; on-screen sticks and buttons are published
/// every frame.
class WindowInput : public WorldSystem {
 public:
  explicit WindowInput(World& world);

  void queue(const DeviceEvent& e) { pending_.push_back(e); }
  size_t pendingCount() const { return pending_.size(); }
  PointerInput& pointers() { return pointers_; }

  void beginFrame(World& world) override;

  /// Gamepad stick values inside this read as 0.
  static constexpr float kDeadZone = 0.2f;

 private:
  void apply(World& world, const DeviceEvent& e);
  void applyKey(KeyCode key, bool down);
  void applyPad(const DeviceEvent& e);
  void publishKeyboardAxes();

  std::vector<DeviceEvent> pending_;
  PointerInput pointers_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  bool arrowLeft_ = false, arrowRight_ = false, arrowUp_ = false, arrowDown_ = false;
};

}  // namespace engine
