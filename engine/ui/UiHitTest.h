#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Button;
class TouchJoystick;
class TouchButton;

/// What a press at a screen point reaches: at most one control, or nothing.
struct UiTarget {
  Button* button = nullptr;
  TouchJoystick* joystick = nullptr;
  TouchButton* touchButton = nullptr;
  explicit operator bool() const { return button || joystick || touchButton; }
};

/// Whether a finger reaches a button, and what covers it when it does not.
struct FingerReach {
  bool reaches = true;
  GameObject* cover = nullptr;
};

/// Finds user-interface elements by screen position (pixels, origin top left), in the order
/// they are drawn: canvases by sortingOrder, and within a canvas children after (so above)
/// their parents and later siblings above earlier ones.
class UiHitTest {
 public:
  /// Enabled canvases on active objects with no canvas above them, in drawing order (by
  /// sortingOrder, then the order they came on). The list lives until the next call.
  static const std::vector<Canvas*>& canvases(World& world);
  /// Appends the canvas's active objects in drawing order, bottom first.
  static void drawOrder(Canvas& canvas, std::vector<GameObject*>& out);
  /// The control a press at p reaches. The topmost element under p that takes presses
  /// decides: a button, stick or touch button (on it or on a parent), or an image with
  /// raycastTarget, which blocks what lies below. Labels never block. A button that is not
  /// interactable takes the press and does nothing.
  static UiTarget pick(World& world, Vector2 p);
  /// The button a press at p would press, or nullptr.
  static Button* buttonAt(World& world, Vector2 p);
  /// The topmost element at p that takes presses (what a finger there touches), or nullptr.
  static GameObject* topAt(World& world, Vector2 p);
  /// Whether a finger at the middle of button's rectangle presses it; when not, cover is the
  /// element that takes the press there (nullptr when nothing there does: the button is off
  /// screen or on no drawn canvas). A button with no place on screen (no rectangle or canvas)
  /// is always reached.
  static FingerReach reach(World& world, Button& button);
  /// Whether p lies inside the object's rectangle on screen.
  static bool contains(const GameObject& object, Vector2 p);
};

}  // namespace engine
