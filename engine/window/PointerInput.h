#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class Button;
class TouchJoystick;
class TouchButton;

/// Fingers and the mouse on the user interface. A press captures the control under it
/// until that pointer lifts: buttons are pressed on down and released on up (a click when
/// the pointer is still over them), sticks follow the drag, touch buttons hold while down.
class PointerInput {
 public:
  /// The mouse's pointer id; fingers use their own ids.
  static constexpr int64_t kMouse = -1;

  void down(World& world, int64_t pointer, Vector2 screen);
  void move(int64_t pointer, Vector2 screen);
  void up(int64_t pointer, Vector2 screen);
  /// Lets go of everything without clicks (focus lost, window hidden).
  void cancelAll();
  size_t heldCount() const { return held_.size(); }

 private:
  struct Held {
    int64_t pointer;
    Ref<Button> button;
    Ref<TouchJoystick> joystick;
    Ref<TouchButton> touchButton;
  };
  Held* find(int64_t pointer);

  std::vector<Held> held_;
};

/// Publishes the on-screen controls to the named input (source Touch): each stick's axes,
/// each touch button's named button and key. Names no control holds any more are let go.
class TouchControls {
 public:
  static void publish();
};

}  // namespace engine
