#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// An on-screen button that holds a named input button ("Jump") or a key ("C" for crouch)
/// for as long as a finger is on it. The window's touch layer publishes it every frame.
class TouchButton : public Component {
 public:
  std::string buttonName = "Jump";  // empty: no named button
  std::string keyName;              // a key name as scripts write it, empty for none

  void pointerDown() { held_ = true; }
  void pointerUp() { held_ = false; }
  bool isHeld() const { return held_ && isActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;

  /// Every enabled touch button on an active object, in enabling order.
  static const std::vector<TouchButton*>& all();

 private:
  bool held_ = false;
};

}  // namespace engine
