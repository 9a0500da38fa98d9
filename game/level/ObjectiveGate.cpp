/*
 * Swaps the control hint to match the input device, then decides each frame whether the open
 * objective panel closes or holds the countdown. A push past the threshold on either axis closes
 * it, through the level controller when one is linked. Without a push, a running countdown is set
 * back to its full time.
 */
#include "game/level/ObjectiveGate.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/level/LevelController.h"
#include "game/level/Timer.h"

using namespace engine;

namespace {
// Below this a stick at rest, not a push.
constexpr float kPush = 0.2f;
}  // namespace

void ObjectiveGate::showControls() {
  auto* hint = controlsHint.get();
  if (!hint) return;
  const int touch = InputState::touchScreen() ? 1 : 0;
  // touchShown starts at -1, which equals neither 0 nor 1, so the first pass writes the text.
  if (touch == touchShown) return;
  touchShown = touch;
  hint->text = touch ? touchText : keysText;
}

void ObjectiveGate::Update() {
  showControls();
  auto* panel = objectivePanel.get();
  if (!panel || !panel->activeInHierarchy()) return;
  const bool pushed = std::fabs(Input::getAxis("Horizontal")) > kPush || std::fabs(Input::getAxis("Vertical")) > kPush;
  if (pushed) {
    if (auto* controller = levelControl.get())
      controller->CrossButtonOfObjectivePanel();
    else
      panel->setActive(false);
    // Leaving here skips the restart below.
    return;
  }
  // A countdown that never started (no time for this level) is left alone.
  if (auto* countdown = timer.get(); countdown && countdown->isCountingDown) countdown->StartTimer();
}

SC_COMPONENT(ObjectiveGate) {
  t.field("objectivePanel", &ObjectiveGate::objectivePanel);
  t.field("timer", &ObjectiveGate::timer);
  t.field("levelControl", &ObjectiveGate::levelControl);
  t.field("controlsHint", &ObjectiveGate::controlsHint);
  t.field("keysText", &ObjectiveGate::keysText);
  t.field("touchText", &ObjectiveGate::touchText);
}
