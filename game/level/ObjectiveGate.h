#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class LevelController;
class Timer;

/// Gives the objective panel its reading time. While the panel is open the countdown stands at
/// its full time (restarted each frame through the countdown's own StartTimer), so reading costs
/// nothing; the first push of the stick, or of the keys that walk, closes the panel as its cross
/// does, and the countdown runs from then. The list of controls on the panel names the touch
/// controls on a touch screen and the keys otherwise.
class ObjectiveGate : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> objectivePanel;
  engine::Ref<Timer> timer;
  engine::Ref<LevelController> levelControl;
  engine::Ref<engine::Text> controlsHint;
  std::string keysText;
  std::string touchText;

  void Update() override;

 private:
  void showControls();

  /// -1 before the first frame, then whether the touch list is shown.
  int touchShown = -1;
};
