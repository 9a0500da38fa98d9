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
/// A press where nothing takes presses is a look drag instead: the first such pointer, until
/// it lifts, moves the view (`takeDrag`), whatever it passes over; the others do nothing, so
/// one finger can hold the stick while another looks round.
class PointerInput {
 public:
  /// The mouse's pointer id (its left button); fingers use their own ids.
  static constexpr int64_t kMouse = -1;
  /// The mouse's right button: a look drag wherever it starts, pressing nothing.
  static constexpr int64_t kMouseLook = -2;

  void down(World& world, int64_t pointer, Vector2 screen);
  void move(int64_t pointer, Vector2 screen);
  void up(int64_t pointer, Vector2 screen);
  /// Lets go of everything without clicks (focus lost, window hidden).
  void cancelAll();
  size_t heldCount() const { return held_.size(); }
  /// Whether a pointer is dragging the view now.
  bool looking() const { return looking_; }
  /// How far the look drag moved since the last call (pixels, y down), and starts anew.
  Vector2 takeDrag();

 private:
  void startLook(int64_t pointer, Vector2 screen);

  struct Held {
    int64_t pointer;
    Ref<Button> button;
    Ref<TouchJoystick> joystick;
    Ref<TouchButton> touchButton;
  };
  Held* find(int64_t pointer);

  std::vector<Held> held_;
  bool looking_ = false;
  int64_t lookPointer_ = 0;
  Vector2 lookAt_, drag_;
};

/// Publishes the on-screen controls to the named input (source Touch): each stick's axes,
/// each touch button's named button and key. Names no control holds any more are let go.
class TouchControls {
 public:
  static void publish();
};

/// The look drag of one frame as named axes (source Touch): "Look Drag X" to the right and
/// "Look Drag Y" upwards, in screen heights moved during the frame, so the same swipe turns the
/// view as far on any screen; 0 in a frame without one.
class LookDrag {
 public:
  static constexpr const char* kX = "Look Drag X";
  static constexpr const char* kY = "Look Drag Y";
  static void publish(Vector2 pixels);
};

}  // namespace engine
