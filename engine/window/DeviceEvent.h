#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

/// A device event of the window, already free of SDL types.
struct DeviceEvent {
  enum class Kind { Key, PointerDown, PointerMove, PointerUp, PadAxis, PadButton, ReleaseAll };
  /// The sticks' axes, then the pad's buttons.
  enum class Pad {
    LeftX,
    LeftY,
    RightX,
    RightY,
    A,
    B,
    Start,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Back
  };
  static constexpr size_t kPadCount = static_cast<size_t>(Pad::Back) + 1;
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  int64_t pointer = 0;
  Vector2 position;  // pixels, origin top left
  Pad pad = Pad::A;
  float value = 0;  // pad axis, -1..1 (y down, as devices report it)
};

}  // namespace engine
