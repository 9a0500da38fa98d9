#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"

namespace engine {

/// A pressable widget. A click (press and release over it) runs onClick; onPointerDown and
/// onPointerUp serve buttons that are held, like punch.
class Button : public Component {
 public:
  bool interactable = true;
  EventBinding onClick;
  EventBinding onPointerDown;
  EventBinding onPointerUp;

  /// Whether a press is held on it now.
  bool isPressed() const { return pressed_; }
  /// A press starting on it; ignored when not interactable or not active.
  void pointerDown();
  /// The press ending; a click when it ends over the button.
  void pointerUp(bool overButton = true);
  /// Press and release at once, as a script or a test clicks.
  void click();
  bool canPress() const;

  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
